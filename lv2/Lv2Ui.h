// The LV2 UI of a Kyt instrument: its KYTGUI editor, attached to the effect the DSP instance runs
// (reached through instance access) and opened inside the host's X11 parent window. The editor's
// parameter changes and edit gestures go through the host, so automation records them; it is
// driven by the idle interface and asks for its size through ui:resize. Each UI binary exports
// one descriptor.
#pragma once

#include <lv2/ui/ui.h>

#include <cstdint>
#include <span>

class AEffGUIEditor;
class AudioEffect;

namespace KytLv2 {

// What differs between the instruments' UIs.
struct UiInstrument {
    const char* pluginUri;
    // A new editor attached to effect, which owns it from then on; null when none can be made.
    AEffGUIEditor* (*createEditor)(AudioEffect& effect) noexcept;
    // Called before every idle of the open editor, to show what changed in the effect without
    // the editor hearing of it; shown holds the values shown so far, one per parameter, and
    // starts from the effect's. Null for an editor that follows the effect by itself.
    void (*followEffect)(AEffGUIEditor& editor, AudioEffect& effect,
                         std::span<float> shown) noexcept;
};

// An LV2UI_Descriptor that knows its instrument: instantiate reaches it through the descriptor
// the host hands back, which is the first member.
struct UiDescriptor {
    LV2UI_Descriptor lv2;
    UiInstrument instrument;
};

[[nodiscard]] UiDescriptor describeUi(const char* uiUri, UiInstrument instrument);

} // namespace KytLv2
