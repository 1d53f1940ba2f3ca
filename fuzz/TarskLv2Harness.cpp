// What an LV2 host hands Tarsk's adapter, of any content.
#include "fuzz/Lv2AdapterFuzz.h"
#include "fuzz/TarskTables.h"
#include "protocol/PluginEntry.h"
#include "synth/plugin/Pell.h"

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    holdTarskTables();
    FuzzInput in(input);
    Lv2AdapterFuzz host(&KytPlugin::createEffectRecord<Halvern::Pell>, in);
    host.play();
}
