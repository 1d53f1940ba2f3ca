// "-" in place of an input file: the whole of standard input.
#include "tools/kyt/StandardInput.h"

#include "protocol/host/KytError.h"
#include "tools/kyt/Interrupt.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace kyt {

// Reads to end of file in 64 KiB chunks and refuses a terminal, so the command never waits on
// typed input; a read cut short by a signal checks for an interrupt and then retries.
std::vector<std::uint8_t> readStandardInput(const char* what, std::size_t limit) {
    if (::isatty(STDIN_FILENO))
        throw KytError(std::string("refusing to read ") + what +
                       " from a terminal; redirect standard input");
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0)
            return bytes;
        if (n < 0) {
            if (errno == EINTR) {
                stopIfInterrupted();
                continue;
            }
            throw KytError(std::string("cannot read standard input: ") + std::strerror(errno));
        }
        // The size is checked before each append, so no more than limit bytes are ever held; limit
        // >> 20 gives MiB for the message, so a 64 MiB limit prints 64.
        if (bytes.size() + static_cast<std::size_t>(n) > limit)
            throw KytError(std::string("standard input: more than ") + std::to_string(limit >> 20) +
                           " MiB, too long for " + what);
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

} // namespace kyt
