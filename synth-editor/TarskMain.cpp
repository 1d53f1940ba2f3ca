// Tarsk's entry function, the one symbol the library exports.
#include "PellEdit.h"
#include "PluginEntry.h"

extern "C" [[gnu::visibility("default")]] EffectRecord*
KytPluginMain(HostCallback callback) noexcept {
    return Kyt::createEffectRecord<Halvern::PellEdit>(callback);
}
