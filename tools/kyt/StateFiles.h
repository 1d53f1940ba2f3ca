// The state files kyt's commands read and write: "-" for standard input, and the files a session
// starts from and saves into.
#pragma once

#include "tools/kyt/OutputFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kyt {

// The state block in the file at path, or on standard input for "-". Throws KytError when it
// cannot be read, is empty or is too large.
[[nodiscard]] std::vector<std::uint8_t> readStateInput(const std::string& path);

// The state files of a session that starts from one (--state) and saves into one (--save-state),
// either path empty for none. The state to start from is read whole and the target opened at
// once, so an unreadable or unwritable file fails before the session starts, and the state may be
// saved over the file it came from.
struct SessionStateFiles {
    SessionStateFiles(const std::string& startFrom, const std::string& saveInto);

    // Writes block to the target and commits it; reports it unless quiet.
    void save(std::span<const std::uint8_t> block, const std::string& whose, bool quiet);

    std::vector<std::uint8_t> start; // empty: start from the plug-in's own state
    std::optional<OutputFile> saved;
};

} // namespace kyt
