// A plug-in's shared library, loaded with dlopen and unloaded when the owner goes.
#pragma once

#include "protocol/KytProtocol.h"

#include <string>

namespace kyt {

class PluginLibrary {
public:
    // Throws KytError with one line naming the path and the fault.
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    [[nodiscard]] PluginMainFunction entry() const { return entry_; }

private:
    void* handle_ = nullptr;
    PluginMainFunction entry_ = nullptr;
};

} // namespace kyt
