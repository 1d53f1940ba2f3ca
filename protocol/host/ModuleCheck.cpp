// A look at a plug-in file before dlopen maps it.
#include "protocol/host/ModuleCheck.h"

#include "protocol/host/KytError.h"

#include <elf.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The linker places this symbol on kyt's own ELF header: the machine and byte order a module
// must share.
extern "C" const Elf64_Ehdr __ehdr_start;

namespace kyt {
namespace {

// Owns one read-only descriptor, closed on destruction, so each early throw in checkModuleFile
// still releases it.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    [[nodiscard]] int descriptor() const { return fd_; }
    // Whether all size bytes at offset were read.
    [[nodiscard]] bool readAt(void* out, std::size_t size, std::uint64_t offset) const {
        auto* bytes = static_cast<char*>(out);
        while (size > 0) {
            const ssize_t n = ::pread(fd_, bytes, size, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes += n;
            size -= static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

// Whether [offset, offset + size) lies inside a file of fileSize bytes, without overflow.
bool inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    // Written as a subtraction so the sum is never formed. For example, offset 100, size 50,
    // fileSize 120: 100 ≤ 120, but 50 > 20, so the range is refused.
    return offset <= fileSize && size <= fileSize - offset;
}

} // namespace

void checkModuleFile(const std::string& path) {
    const auto refuse = [&path](const std::string& reason) {
        throw KytError(path + ": not a loadable shared library (" + reason + ")");
    };
    const ReadOnlyFile file(path);
    struct stat status {};
    if (file.descriptor() < 0 || ::fstat(file.descriptor(), &status) != 0)
        throw KytError(path + ": cannot read: " + std::strerror(errno));
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);

    // A file too short to hold the header is reported the same way as one with the wrong magic.
    Elf64_Ehdr header{};
    if (!file.readAt(&header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        refuse("no ELF header");
    if (header.e_ident[EI_CLASS] != ELFCLASS64)
        refuse("not a 64-bit library");
    if (header.e_ident[EI_DATA] != __ehdr_start.e_ident[EI_DATA])
        refuse("built for the other byte order");
    if (header.e_machine != __ehdr_start.e_machine)
        refuse("built for another processor: ELF machine " + std::to_string(header.e_machine) +
               ", this one is " + std::to_string(__ehdr_start.e_machine));
    if (header.e_type != ET_DYN)
        refuse("not a shared object");
    // PN_XNUM marks a count that is stored elsewhere. The entry size must match Elf64_Phdr so the
    // table can be read straight into the vector.
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM)
        refuse("no usable program headers");

    // At most 65535 entries of 56 bytes each, so the product always fits.
    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
    if (!inside(header.e_phoff, tableSize, fileSize))
        refuse("truncated: the program headers end past the file's " + std::to_string(fileSize) +
               " bytes");
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!file.readAt(segments.data(), tableSize, header.e_phoff))
        throw KytError(path + ": cannot read: " + std::strerror(errno));
    // Each segment's file bytes must lie inside the file; its size in memory is not checked.
    for (const Elf64_Phdr& segment : segments)
        if (!inside(segment.p_offset, segment.p_filesz, fileSize))
            refuse("truncated: a segment ends at byte " +
                   std::to_string(segment.p_offset + segment.p_filesz) + " of a " +
                   std::to_string(fileSize) + "-byte file");
}

} // namespace kyt
