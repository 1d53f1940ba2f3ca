// A shared library a host loads, checked before dlopen maps it and unloaded when the owner goes.
#include "protocol/host/SharedLibrary.h"

#include "protocol/host/KytError.h"
#include "protocol/host/ModuleCheck.h"
#include "protocol/host/RegularFile.h"

#include <dlfcn.h>

namespace kyt {
namespace {

// Under AddressSanitizer a library stays loaded after dlclose: what the libraries it brought in
// (pixman) allocate when they load then stays reachable, and the leak check at exit can still
// name the library's own frames.
#ifdef __SANITIZE_ADDRESS__
constexpr int kStayLoaded = RTLD_NODELETE;
#else
constexpr int kStayLoaded = 0;
#endif

// A bare name would make dlopen search the library path and could load some other library:
// the user means a file, so a path without a slash is taken from the current directory.
std::string fileLikePath(const std::string& path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

} // namespace

SharedLibrary::SharedLibrary(const std::string& path) {
    requireRegularFile(path);
    checkModuleFile(path);

    handle_ = ::dlopen(fileLikePath(path).c_str(), RTLD_NOW | RTLD_LOCAL | kStayLoaded);
    if (handle_ == nullptr) {
        const char* text = ::dlerror();
        std::string reason = text ? text : "unknown reason";
        const std::string prefix = fileLikePath(path) + ": ";
        if (reason.starts_with(prefix))
            reason.erase(0, prefix.size());
        throw KytError(path + ": not a loadable shared library (" + reason + ")");
    }
}

void* SharedLibrary::symbol(const char* name) const {
    return ::dlsym(handle_, name);
}

SharedLibrary::~SharedLibrary() {
    ::dlclose(handle_);
}

} // namespace kyt
