// A plug-in's opaque state block (requests 23 and 24, whole state) and the files that hold it.
#pragma once

#include "tools/kyt/OutputFile.h"
#include "tools/kyt/PluginHost.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kyt {

// Files larger than this are not state blocks; reading one whole would only waste memory.
constexpr std::size_t kMaxStateFileBytes = 64u << 20;

// Throws KytError unless the plug-in carries its state as opaque blocks.
void requireStateBlocks(PluginHost& host);

// The plug-in's whole state, valid until its next request. Throws KytError when it gives none.
[[nodiscard]] std::span<const std::uint8_t> exportStateBlock(PluginHost& host);

// Hands a whole-state block to the plug-in (which may read it through a non-const pointer).
// Throws KytError when it refuses it.
void importStateBlock(PluginHost& host, std::vector<std::uint8_t>& block);

// The file at path, or standard input for "-". Throws KytError when it cannot be read, is empty
// or is too large.
[[nodiscard]] std::vector<std::uint8_t> readStateFile(const std::string& path);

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
