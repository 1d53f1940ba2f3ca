// A plug-in's shared library, loaded with dlopen and unloaded when the owner goes.
#include "protocol/host/PluginLibrary.h"

#include "protocol/host/KytError.h"

namespace kyt {

PluginLibrary::PluginLibrary(const std::string& path)
    : library_(path),
      entry_(reinterpret_cast<PluginMainFunction>(library_.symbol("KytPluginMain"))) {
    if (entry_ == nullptr)
        throw KytError(path + ": not a Kyt plug-in (it exports no KytPluginMain)");
}

} // namespace kyt
