// A plug-in's opaque state block (requests 23 and 24, whole state) and the files that hold one.
#pragma once

#include "protocol/host/PluginHost.h"

#include <cstdint>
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

// The state block in the file at path. Throws KytError when it cannot be read, is empty or is
// too large.
[[nodiscard]] std::vector<std::uint8_t> readStateFile(const std::string& path);

} // namespace kyt
