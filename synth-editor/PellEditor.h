// Tarsk's editor: opens the panel the UI description lays out, and as the controller of its
// controls turns their edits into the synthesizer's parameters and commands. The engine never
// calls it: what changes on the host's or the audio thread reaches it through the effect's
// change and activity flags, which its idle polls.
#pragma once

#include "kytgui/CControl.h"
#include "kytgui/COptionMenu.h"
#include "kytgui/CTextEdit.h"
#include "kytgui/Shared.h"
#include "kytgui/editor/AEffGUIEditor.h"
#include "synth-editor/TarskDescription.h"
#include "synth/plugin/Pell.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Halvern {

class PellEditor : public AEffGUIEditor, public KYTGUI::IController {
public:
    // Editor-only tags beside the parameter ids 0..46.
    enum Tag : std::int32_t {
        kChannelUp = 1000,
        kChannelDown,
        kOutputUp,
        kOutputDown,
        kProgramUp,
        kProgramDown,
        kProgramTenUp,
        kProgramTenDown,
        kVoicesUp,
        kVoicesDown,
        kProgramName = 2000,
        kProgramMenu,
        kVersionLabel,
        kVectorSwitch,
    };
    static constexpr const char* kVersionText = "2.0.0.34";
    static constexpr const char* kTemplateName = "view";

    explicit PellEditor(Pell* effect) noexcept;
    ~PellEditor() override;

    // The host's window id, or null for an offscreen window. False when the description or
    // its "view" template is missing or no window can be made.
    bool openEditor(void* parent) noexcept override;
    void closeEditor() noexcept override;
    // Shows what changed since the last idle (LEDs, values, program names), then redraws what
    // needs it.
    void idleEditor() noexcept override;
    // Every control from the synthesizer's current values, and the program name.
    virtual void reloadControls();

    // Edits of program parameters reach the host under their host index (channel * 37 + id);
    // the other tags are no host parameters.
    void beginParameterEdit(std::int32_t tag) override;
    void endParameterEdit(std::int32_t tag) override;

    // IController
    void controlValueChanged(KYTGUI::CControl* control) override;
    KYTGUI::CView* createCustomView(std::string_view name, const KYTGUI::UIAttributes& attributes,
                                    const KYTGUI::UIDescription* description) override;
    KYTGUI::CView* reviewCreatedView(KYTGUI::CView* view, const KYTGUI::UIAttributes& attributes,
                                     const KYTGUI::UIDescription* description) override;

    // While open: the controls with a tag and the LEDs, entry i of which is MIDI channel i's.
    const std::vector<KYTGUI::Shared<KYTGUI::CControl>>& controlList() const { return controls; }
    const std::vector<KYTGUI::Shared<KYTGUI::CControl>>& ledList() const { return leds; }
    // The open frame's control with that tag, or null.
    KYTGUI::CControl* control(std::int32_t tag) const;

private:
    // Program 0..127 as the channel program value v shows it: the nearest step.
    static std::int32_t programShown(float value);
    std::int32_t currentProgram() const;
    std::optional<std::int32_t> hostIndexOf(std::int32_t tag) const;
    void step(std::int32_t tag);
    void rebuildProgramMenu();
    void showProgramName();
    void redrawAll();

    Pell* const synth;
    TarskDescription description;
    std::vector<KYTGUI::Shared<KYTGUI::CControl>> controls;
    std::vector<KYTGUI::Shared<KYTGUI::CControl>> leds;
    // Views of the open frame, which the lists above keep alive.
    KYTGUI::CTextEdit* programNameField = nullptr;
    KYTGUI::COptionMenu* programMenu = nullptr;
    std::array<std::int32_t, kMidiChannels> ledState{};
};

} // namespace Halvern
