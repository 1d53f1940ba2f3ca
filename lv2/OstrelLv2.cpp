// Ostrel's LV2 DSP binary: the bass without its editor, so no GUI library is linked.
#include "bass/plugin/VaString.h"
#include "protocol/PluginEntry.h"
#include "lv2/Lv2Entry.h"
#include "lv2/PluginUris.h"

namespace {

const KytLv2::PluginDescriptor kOstrel =
    KytLv2::describePlugin(KytLv2::kOstrelUri, &KytPlugin::createEffectRecord<VaString>);

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    return index == 0 ? &kOstrel.lv2 : nullptr;
}
