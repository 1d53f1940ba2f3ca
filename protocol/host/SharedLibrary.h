// A shared library a host loads (a plug-in, or another binary of one), checked before dlopen maps
// it and unloaded when the owner goes.
#pragma once

#include <string>

namespace kyt {

class SharedLibrary {
public:
    // Throws KytError with one line naming the path and the fault.
    explicit SharedLibrary(const std::string& path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of a symbol the library exports, or null.
    [[nodiscard]] void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

} // namespace kyt
