// A file written under a temporary name beside its target and renamed into place only when
// complete, so that a failed or interrupted command leaves nothing half-written behind.
#pragma once

#include <initializer_list>
#include <string>

namespace kyt {

class PendingFile {
public:
    // Creates the temporary (readable as a new file would be). Throws KytError.
    explicit PendingFile(const std::string& target);
    // Removes the temporary unless commit() succeeded.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    [[nodiscard]] int descriptor() const { return fd_; }
    [[nodiscard]] const std::string& target() const { return target_; }

    // Writes all bytes at the current position. Throws KytError.
    void write(const void* data, std::size_t size);
    // Closes the temporary and renames it to the target. Throws KytError.
    void commit();

private:
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

// Throws KytError when target names the same file as one of the inputs: a slip of the command
// line must not replace a song or a plug-in with a render.
void refuseOverwritingInputs(const std::string& target,
                             std::initializer_list<const std::string*> inputs);

} // namespace kyt
