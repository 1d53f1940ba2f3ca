// Ostrel's editor: a picture of a bass on which four knobs, two sliders whose handles are a
// pickup and a plectrum, four value displays, a Random switch and an about area play the six
// parameters. Its controls come from the constant table in bass-layout/OstrelsxLayout.h.
#pragma once

#include "bass-editor/CFxParamDisplay.h"
#include "bass/engine/BassParameterNumber.h"
#include "kytgui/CBitmap.h"
#include "kytgui/CControlListener.h"
#include "kytgui/CViewContainer.h"
#include "kytgui/Shared.h"
#include "kytgui/editor/AEffGUIEditor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

class OstrelsxEditor : public AEffGUIEditor, public KYTGUI::CControlListener {
public:
    static constexpr std::int32_t kParameterCount = BassParameterNumber::kCount;
    // Random numbers 0..kRandomMaximum; other numbers are clamped.
    static constexpr int kRandomMaximum = 32767;
    using RandomSource = std::function<int()>;

    // Attaches itself to effect, which owns it from then on. Loads the six pictures; a picture
    // that cannot be loaded is empty, and every size taken from it is 0.
    explicit OstrelsxEditor(AudioEffectX* effect) noexcept;
    ~OstrelsxEditor() override;

    // Builds the frame and every control from the table, then loads their values. False only
    // when no window can be made.
    bool openEditor(void* parent) noexcept override;
    void closeEditor() noexcept override;
    // Shows the parameter changes made since the last idle, then redraws.
    void idleEditor() noexcept override;

    // Every knob, slider and display takes its parameter's value; nothing is reported.
    virtual void reloadControls();

    // Called by every parameter write of the effect, on whichever thread wrote (host automation
    // and MIDI controllers write from the audio thread). It only records which parameter
    // changed: no view is touched and nothing blocks or allocates; the controls follow at the
    // next idle on the user-interface thread.
    void effectParameterChanged(std::int32_t index, float* value) noexcept;

    // KYTGUI::CControlListener
    void controlValueChanged(KYTGUI::CControl* control) override;

    // Where Random takes its numbers; std::rand by default. Tests pass their own.
    void useRandomSource(RandomSource source);

    // While open: the control (knob or slider) and the display of parameter tag, or null.
    KYTGUI::CControl* control(std::int32_t tag) const;
    Ostrelsx::CFxParamDisplay* display(std::int32_t tag) const;
    // While open: the upper strip that holds the sliders and the about area.
    KYTGUI::CViewContainer* upperStrip() const { return container; }

private:
    void buildControls(KYTGUI::CFont* displayFont);
    // New values for Damper, PickUp, Pick, Shape and Release, each reported to the host.
    void randomise();
    float nextRandomValue();

    AudioEffectX* const bass;
    KYTGUI::Shared<KYTGUI::CBitmap> backgroundBitmap;
    KYTGUI::Shared<KYTGUI::CBitmap> knobHandleBitmap;
    KYTGUI::Shared<KYTGUI::CBitmap> pickupBitmap;
    KYTGUI::Shared<KYTGUI::CBitmap> pickBitmap;
    KYTGUI::Shared<KYTGUI::CBitmap> aboutBitmap;
    KYTGUI::Shared<KYTGUI::CBitmap> switchBitmap;

    // Point into the open frame's views; null while closed.
    KYTGUI::CViewContainer* container = nullptr;
    std::array<KYTGUI::CControl*, kParameterCount> controls{};
    std::array<Ostrelsx::CFxParamDisplay*, kParameterCount> displays{};

    // One bit per parameter written since the user-interface thread last looked.
    std::atomic<std::uint32_t> pendingParameters{0};
    RandomSource randomSource;
};
