// Ostrel's entry function, exported twice: as KytPluginMain and as main, one function under
// both names.
#include "bass-editor/VaStringEdit.h"
#include "protocol/PluginEntry.h"

extern "C" [[gnu::visibility("default")]] EffectRecord*
KytPluginMain(HostCallback callback) noexcept {
    return KytPlugin::createEffectRecord<VaStringEdit>(callback);
}

// C++ reserves the name main for the program's own; the assembler name gives the alias.
extern "C" EffectRecord* mainAlias(HostCallback callback) noexcept __asm__("main")
    __attribute__((alias("KytPluginMain"), visibility("default")));
