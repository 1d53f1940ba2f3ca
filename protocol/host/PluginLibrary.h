// A plug-in's shared library, loaded with dlopen and unloaded when the owner goes.
#pragma once

#include "protocol/KytProtocol.h"
#include "protocol/host/SharedLibrary.h"

#include <string>

namespace kyt {

class PluginLibrary {
public:
    // Throws KytError with one line naming the path and the fault.
    explicit PluginLibrary(const std::string& path);

    [[nodiscard]] PluginMainFunction entry() const { return entry_; }
    // Another symbol the library exports, or null.
    [[nodiscard]] void* symbol(const char* name) const { return library_.symbol(name); }

private:
    SharedLibrary library_;
    PluginMainFunction entry_;
};

} // namespace kyt
