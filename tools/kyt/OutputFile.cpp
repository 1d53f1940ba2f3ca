// Where a command writes its result: a regular file through a temporary renamed into place, an
// existing device or FIFO directly, or standard output.
#include "tools/kyt/OutputFile.h"

#include "protocol/host/KytError.h"

#include <cerrno>
#include <cstdio>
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

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Why an existing target that is neither a regular file nor something to write into directly
// is refused; empty when it can be written.
std::string refusal(const struct stat& status) {
    switch (status.st_mode & S_IFMT) {
    case S_IFDIR:
        return "is a folder";
    case S_IFSOCK:
        return "is a socket, which kyt cannot write into";
    case S_IFBLK:
        return "is a block device; kyt does not write onto disks";
    case S_IFCHR:
    case S_IFIFO:
    case S_IFREG:
        return "";
    default:
        return "is not a file kyt can write";
    }
}

// A file kyt writes from its start, so earlier bytes can be rewritten in place.
bool rewritable(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
           (::fcntl(fd, F_GETFL) & O_APPEND) == 0;
}

} // namespace

OutputFile::OutputFile(const std::string& target, const char* what)
    : target_(target), name_(target == "-" ? "standard output" : target) {
    if (target == "-") {
        if (::isatty(STDOUT_FILENO))
            throw KytError(std::string("refusing to write ") + what +
                           " to a terminal; redirect standard output");
        fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        if (fd_ < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
            throw KytError("cannot use standard output: " + systemError());
        seekable_ = rewritable(fd_);
        if (seekable_)
            start_ = static_cast<std::uint64_t>(::lseek(fd_, 0, SEEK_CUR));
        return;
    }

    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (const std::string reason = refusal(status); !reason.empty())
            throw KytError(target + ": " + reason);
        // A FIFO waits here for its reader, as any writer into one does.
        fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0)
            throw KytError("cannot open " + target + ": " + systemError());
        if (::isatty(fd_))
            throw KytError(target + ": refusing to write " + what + " to a terminal");
        return;
    }

    const std::filesystem::path path(target);
    if (path.filename().empty())
        throw KytError(target + ": not a file name");
    std::filesystem::path temporary = path;
    temporary.replace_filename("." + path.filename().string() + ".kyt-XXXXXX");
    const std::string pattern = temporary.string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw KytError("cannot create " + target + ": " + systemError());
    temporary_ = name.data();
    ::fchmod(fd_, newFileMode());
    seekable_ = true;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

void OutputFile::fail(const char* doing) const {
    throw KytError(std::string("cannot ") + doing + " " + name_ + ": " + systemError());
}

// Calls writeSome(bytes, size, written so far) until every byte is out; a short write or a
// signal only means "go on".
template <typename WriteSome>
void OutputFile::writeAll(const void* data, std::size_t size, WriteSome writeSome) {
    const char* bytes = static_cast<const char*>(data);
    std::uint64_t written = 0;
    while (size > 0) {
        const ssize_t n = writeSome(bytes, size, written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("write");
        bytes += n;
        size -= static_cast<std::size_t>(n);
        written += static_cast<std::uint64_t>(n);
    }
}

void OutputFile::write(const void* data, std::size_t size) {
    writeAll(data, size, [this](const char* bytes, std::size_t count, std::uint64_t) {
        return ::write(fd_, bytes, count);
    });
    size_ += size;
}

void OutputFile::writeAt(std::uint64_t offset, const void* data, std::size_t size) {
    writeAll(data, size, [this, offset](const char* bytes, std::size_t count, std::uint64_t done) {
        return ::pwrite(fd_, bytes, count, static_cast<off_t>(start_ + offset + done));
    });
}

void OutputFile::commit() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail("write");
    if (!temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail("write");
    committed_ = true;
}

StandardOutputAside::StandardOutputAside() {
    std::fflush(stdout);
    saved_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        throw KytError("cannot use standard output: " + systemError());
}

StandardOutputAside::~StandardOutputAside() {
    // What a plug-in printed may still wait in the buffer, bound for standard error.
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
}

void refuseOverwritingInputs(const std::string& target,
                             std::initializer_list<const std::string*> inputs) {
    if (target == "-")
        return;
    for (const std::string* input : inputs) {
        std::error_code error;
        if (!input->empty() && *input != "-" && std::filesystem::equivalent(target, *input, error))
            throw KytError("refusing to write over the input " + *input);
    }
}

} // namespace kyt
