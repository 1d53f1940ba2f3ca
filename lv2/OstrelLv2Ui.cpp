// Ostrel's LV2 UI binary: the bass's editor on the DSP instance's effect. That effect is the
// plain bass, which tells no editor of its parameter writes (the host's ports, MIDI program
// changes), so each idle hands the editor the parameters whose values moved.
#include "bass-editor/OstrelsxEditor.h"
#include "bass/plugin/VaString.h"
#include "lv2/Lv2Ui.h"
#include "lv2/PluginUris.h"

#include <new>

namespace {

AEffGUIEditor* createEditor(AudioEffect& effect) noexcept {
    // The DSP binary made the effect a VaString from the same sources.
    return new (std::nothrow) OstrelsxEditor(static_cast<VaString*>(&effect));
}

void followEffect(AEffGUIEditor& editor, AudioEffect& effect, std::span<float> shown) noexcept {
    auto& bassEditor = static_cast<OstrelsxEditor&>(editor);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        float value = effect.readParameter(static_cast<std::int32_t>(i));
        if (value != shown[i]) {
            shown[i] = value;
            bassEditor.effectParameterChanged(static_cast<std::int32_t>(i), &value);
        }
    }
}

const KytLv2::UiDescriptor kOstrelUi =
    KytLv2::describeUi(KytLv2::kOstrelUiUri, {KytLv2::kOstrelUri, &createEditor, &followEffect});

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
    return index == 0 ? &kOstrelUi.lv2 : nullptr;
}
