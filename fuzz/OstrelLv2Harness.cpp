// What an LV2 host hands Ostrel's adapter, of any content.
#include "bass/plugin/VaString.h"
#include "fuzz/Lv2AdapterFuzz.h"
#include "protocol/PluginEntry.h"

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    FuzzInput in(input);
    Lv2AdapterFuzz host(&KytPlugin::createEffectRecord<VaString>, in);
    host.play();
}
