// A plug-in's shared library, loaded with dlopen and unloaded when the owner goes.
#include "protocol/host/PluginLibrary.h"

#include "protocol/host/KytError.h"
#include "protocol/host/ModuleCheck.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace kyt {
namespace {

// A bare name would make dlopen search the library path and could load some other library:
// the user means a file, so a path without a slash is taken from the current directory.
std::string fileLikePath(const std::string& path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

} // namespace

PluginLibrary::PluginLibrary(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        throw KytError(path + ": no such file");
    if (!std::filesystem::is_regular_file(status))
        throw KytError(path + ": not a regular file");
    checkModuleFile(path);

    handle_ = ::dlopen(fileLikePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* text = ::dlerror();
        std::string reason = text ? text : "unknown reason";
        const std::string prefix = fileLikePath(path) + ": ";
        if (reason.starts_with(prefix))
            reason.erase(0, prefix.size());
        throw KytError(path + ": not a loadable shared library (" + reason + ")");
    }
    ::dlerror();
    void* symbol = ::dlsym(handle_, "KytPluginMain");
    if (symbol == nullptr) {
        ::dlclose(handle_);
        throw KytError(path + ": not a Kyt plug-in (it exports no KytPluginMain)");
    }
    entry_ = reinterpret_cast<PluginMainFunction>(symbol);
}

PluginLibrary::~PluginLibrary() {
    ::dlclose(handle_);
}

} // namespace kyt
