// A file written under a temporary name beside its target and renamed into place only when
// complete.
#include "PendingFile.h"

#include "KytError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kyt {
namespace {

std::string systemError() {
    return std::strerror(errno);
}

// The mask can only be read by setting it, so it is set to 0 and restored at once. A mask of 022
// gives 0666 & ~022 = 0644.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// "out/song.wav" becomes "out/.song.wav.kyt-XXXXXX", in the target's own folder, so the final
// rename stays on one file system.
PendingFile::PendingFile(const std::string& target) : target_(target) {
    const std::filesystem::path path(target);
    // A path ending in a separator has no file name and is refused before anything is created.
    if (path.filename().empty())
        throw KytError(target + ": not a file name");
    std::filesystem::path temporary = path;
    temporary.replace_filename("." + path.filename().string() + ".kyt-XXXXXX");
    const std::string pattern = temporary.string();
    // mkostemp replaces the X's in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw KytError("cannot create " + target + ": " + systemError());
    temporary_ = name.data();
    ::fchmod(fd_, newFileMode());
}

PendingFile::~PendingFile() {
    if (fd_ >= 0)
        ::close(fd_);
    // Without a successful commit the temporary is removed, so a thrown error leaves only the
    // untouched target.
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

void PendingFile::write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    // Short writes resume where they stopped, and EINTR retries the same call.
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw KytError("cannot write " + target_ + ": " + systemError());
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

void refuseOverwritingInputs(const std::string& target,
                             std::initializer_list<const std::string*> inputs) {
    for (const std::string* input : inputs) {
        std::error_code error;
        // The error_code form does not throw. A target that does not exist yet compares as not
        // equivalent, so it is never refused.
        if (!input->empty() && std::filesystem::equivalent(target, *input, error))
            throw KytError("refusing to write over the input " + *input);
    }
}

void PendingFile::commit() {
    const int fd = fd_;
    // fd_ is cleared before close so that the destructor never closes it a second time, even when
    // close fails.
    fd_ = -1;
    // close can report a write that failed late. committed_ then stays false and the destructor
    // removes the temporary.
    if (::close(fd) != 0)
        throw KytError("cannot write " + target_ + ": " + systemError());
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw KytError("cannot write " + target_ + ": " + systemError());
    committed_ = true;
}

} // namespace kyt
