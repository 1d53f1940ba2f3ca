// Tarsk's LV2 DSP binary: the synthesizer without its editor, so no GUI library is linked.
#include "protocol/PluginEntry.h"
#include "lv2/Lv2Entry.h"
#include "lv2/PluginUris.h"
#include "synth/plugin/Pell.h"

namespace {

const KytLv2::PluginDescriptor kTarsk =
    KytLv2::describePlugin(KytLv2::kTarskUri, &KytPlugin::createEffectRecord<Halvern::Pell>);

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    return index == 0 ? &kTarsk.lv2 : nullptr;
}
