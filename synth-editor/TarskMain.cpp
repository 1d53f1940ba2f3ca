// Tarsk's entry function, the one symbol the library exports.
#include "protocol/PluginEntry.h"
#include "synth-editor/PellEdit.h"

extern "C" [[gnu::visibility("default")]] EffectRecord*
KytPluginMain(HostCallback callback) noexcept {
    return KytPlugin::createEffectRecord<Halvern::PellEdit>(callback);
}
