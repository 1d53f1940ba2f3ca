// Builds the LV2 adapter around both engines as the DSP binaries do, so the link pulls in every
// lower layer's code.
#include "bass/plugin/VaString.h"
#include "protocol/PluginEntry.h"
#include "lv2/Lv2Entry.h"
#include "synth/plugin/Pell.h"

int main(int argc, char**) {
    // Never run: the check reads only what the program needs from the dynamic linker.
    if (argc > 1000) {
        const KytLv2::PluginDescriptor tarsk =
            KytLv2::describePlugin("", &KytPlugin::createEffectRecord<Halvern::Pell>);
        const KytLv2::PluginDescriptor ostrel =
            KytLv2::describePlugin("", &KytPlugin::createEffectRecord<VaString>);
        return tarsk.lv2.instantiate(&tarsk.lv2, 48000.0, "", nullptr) != nullptr &&
               ostrel.lv2.instantiate(&ostrel.lv2, 48000.0, "", nullptr) != nullptr;
    }
    return 0;
}
