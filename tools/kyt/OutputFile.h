// Where a command writes its result. A regular file is written under a temporary name beside
// its target and renamed into place only when complete, so that a failed or interrupted command
// leaves nothing half-written behind. An existing device or FIFO is written directly: replacing
// it with a file would break whatever reads it. "-" is standard output.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace kyt {

class OutputFile {
public:
    // what names the contents for messages ("audio", "a state block"). Standard output is
    // taken from the process: descriptor 1 then points at standard error, so that whatever a
    // plug-in prints cannot corrupt the output; create an OutputFile for "-" before loading
    // one. Throws KytError for a terminal, a folder, a socket or a block device, and when the
    // file cannot be created or opened.
    OutputFile(const std::string& target, const char* what);
    // Removes the temporary unless commit() succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The target for messages: its path, or "standard output".
    [[nodiscard]] const std::string& name() const { return name_; }
    // Whether bytes already written can be rewritten (writeAt): a regular file that kyt writes
    // from its start. Pipes, FIFOs and devices only take bytes in order.
    [[nodiscard]] bool seekable() const { return seekable_; }
    // Bytes written so far by write().
    [[nodiscard]] std::uint64_t size() const { return size_; }

    // Appends all bytes. Throws KytError naming the target and the system's reason.
    void write(const void* data, std::size_t size);
    // Rewrites bytes at offset from the first byte written; only when seekable(). Throws.
    void writeAt(std::uint64_t offset, const void* data, std::size_t size);
    // Closes the output; a temporary is renamed to the target. Throws KytError.
    void commit();

private:
    [[noreturn]] void fail(const char* doing) const;
    template <typename WriteSome>
    void writeAll(const void* data, std::size_t size, WriteSome writeSome);

    std::string target_;
    std::string name_;
    std::string temporary_; // empty unless a regular file is written under a temporary name
    int fd_ = -1;
    std::uint64_t start_ = 0; // where standard output stood when kyt took it
    std::uint64_t size_ = 0;
    bool seekable_ = false;
    bool committed_ = false;
};

// Standard output set aside for as long as a plug-in is loaded: descriptor 1 points at standard
// error meanwhile, so that what a plug-in prints cannot mix with what kyt prints after.
class StandardOutputAside {
public:
    StandardOutputAside();
    ~StandardOutputAside();
    StandardOutputAside(const StandardOutputAside&) = delete;
    StandardOutputAside& operator=(const StandardOutputAside&) = delete;

private:
    int saved_;
};

// Throws KytError when target names the same file as one of the inputs: a slip of the command
// line must not replace a song or a plug-in with a render.
void refuseOverwritingInputs(const std::string& target,
                             std::initializer_list<const std::string*> inputs);

} // namespace kyt
