// A whole render held in an unnamed temporary file until it is written out.
#include "tools/kyt/AudioSpool.h"

#include "protocol/host/KytError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kyt {
namespace {

// TMPDIR is used only when it is set and not empty. An empty value would otherwise turn the
// pattern into "/kyt-render-XXXXXX" at the root.
std::string temporaryDirectory() {
    const char* directory = std::getenv("TMPDIR");
    return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

} // namespace

// directory_ is kept so that every later error can name where the render was being held.
AudioSpool::AudioSpool(int channels) : channels_(channels), directory_(temporaryDirectory()) {
    std::string pattern = directory_ + "/kyt-render-XXXXXX";
    // mkostemp rewrites the six X's inside pattern's own buffer, hence data(). O_CLOEXEC keeps the
    // descriptor out of programs started by exec. The name is unlinked straight after, so the file
    // is gone as soon as fd_ is closed.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw KytError("cannot create a temporary file in " + directory_ +
                       " to normalise in: " + std::strerror(errno));
    ::unlink(pattern.c_str());
}

// With the name already unlinked, closing the last descriptor is what frees the file's storage.
AudioSpool::~AudioSpool() {
    ::close(fd_);
}

void AudioSpool::append(const float* interleaved, std::size_t frames) {
    const char* bytes = reinterpret_cast<const char*>(interleaved);
    // The byte count is frames × channels × 4. For example, 16384 stereo frames give 131072 bytes.
    std::size_t size = frames * static_cast<std::size_t>(channels_) * sizeof(float);
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop moves past what it took and writes
        // the rest. EINTR retries without moving.
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw KytError("cannot hold the render in " + directory_ +
                           " to normalise it: " + std::strerror(errno));
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

// append leaves the offset at the end, so this must run before readChunk. lseek returns the new
// offset, so any result other than 0 is a failure.
void AudioSpool::rewind() {
    if (::lseek(fd_, 0, SEEK_SET) != 0)
        throw KytError(std::string("cannot read back the render to normalise it: ") +
                       std::strerror(errno));
}

// Reads until chunk is full or the file ends, because one read may return less. It returns whole
// frames: with 40000 bytes left in stereo, 40000 / 8 gives 5000 frames.
std::size_t AudioSpool::readChunk(std::vector<float>& chunk) {
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * sizeof(float);
    char* bytes = reinterpret_cast<char*>(chunk.data());
    std::size_t got = 0;
    while (got < chunk.size() * sizeof(float)) {
        const ssize_t n = ::read(fd_, bytes + got, chunk.size() * sizeof(float) - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw KytError(std::string("cannot read back the render to normalise it: ") +
                           std::strerror(errno));
        // End of file. The next call then returns 0, which ends replay's loop.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got / frameBytes;
}

} // namespace kyt
