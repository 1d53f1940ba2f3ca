// Tarsk's LV2 UI binary: the synthesizer's editor on the DSP instance's effect. The editor
// follows the effect by itself: every parameter write raises the change flag its idle polls.
#include "lv2/Lv2Ui.h"
#include "lv2/PluginUris.h"
#include "synth-editor/PellEditor.h"

#include <new>

namespace {

AEffGUIEditor* createEditor(AudioEffect& effect) noexcept {
    // The DSP binary made the effect a Pell from the same sources.
    return new (std::nothrow) Halvern::PellEditor(static_cast<Halvern::Pell*>(&effect));
}

const KytLv2::UiDescriptor kTarskUi =
    KytLv2::describeUi(KytLv2::kTarskUiUri, {KytLv2::kTarskUri, &createEditor, nullptr});

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
    return index == 0 ? &kTarskUi.lv2 : nullptr;
}
