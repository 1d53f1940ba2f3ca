// A plug-in's opaque state block (requests 23 and 24, whole state) and the files that hold one.
#include "protocol/host/StateBlock.h"

#include "protocol/host/KytError.h"
#include "protocol/host/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <fstream>

namespace kyt {

// Checks the plug-in's state-blocks flag, and the refusal names both the path and the display
// name.
void requireStateBlocks(PluginHost& host) {
    if (!host.hasFlag(kFlagStateBlocks))
        throw KytError(host.path() + ": " + host.displayName() +
                       " keeps no state block (its state is its programs and parameters)");
}

std::span<const std::uint8_t> exportStateBlock(PluginHost& host) {
    void* data = nullptr;
    // The plug-in stores a pointer to its block in data and returns the size; the span points into
    // the plug-in's memory without copying it.
    const auto size = static_cast<std::int32_t>(host.dispatch(reqGetStateBlock, 0, 0, &data));
    // A zero or negative size, or no pointer, counts as no block.
    if (size <= 0 || data == nullptr)
        throw KytError(host.path() + ": " + host.displayName() + " gave no state block");
    return {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)};
}

void importStateBlock(PluginHost& host, std::vector<std::uint8_t>& block) {
    const auto size = static_cast<std::intptr_t>(block.size());
    // The size travels in value and the bytes in ptr; an answer of 0 is a refusal.
    if (static_cast<std::int32_t>(host.dispatch(reqSetStateBlock, 0, size, block.data())) == 0)
        throw KytError(host.path() + ": " + host.displayName() + " refused the state block (" +
                       std::to_string(block.size()) + " bytes)");
}

std::vector<std::uint8_t> readStateFile(const std::string& path) {
    requireRegularFile(path);
    std::error_code error;
    // Only the file's size is read before this point, so an empty file or one over
    // kMaxStateFileBytes fails before any memory is allocated; the limit, shifted right by 20,
    // prints as 64.
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        throw KytError(path + ": " + error.message());
    if (size == 0)
        throw KytError(path + ": empty file, not a state block");
    if (size > kMaxStateFileBytes)
        throw KytError(path + ": larger than " + std::to_string(kMaxStateFileBytes >> 20) +
                       " MiB, not a state block");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        throw KytError(path + ": cannot read: " + std::strerror(errno));
    return bytes;
}

} // namespace kyt
