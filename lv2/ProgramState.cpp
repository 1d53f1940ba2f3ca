// Ostrel's LV2 state blob: program number and parameter values, little-endian.
#include "lv2/ProgramState.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace KytLv2 {
namespace {

constexpr std::byte kTag[4] = {std::byte{'K'}, std::byte{'P'}, std::byte{'V'}, std::byte{'1'}};
// The tag, the program and the count take four bytes each.
constexpr std::size_t kHeaderSize = 12;

void putWord(std::vector<std::byte>& out, std::uint32_t word) {
    // The least significant byte comes first: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::byte>((word >> shift) & 0xFF));
}

// The caller must make sure bytes at..at+3 exist, because nothing is checked here.
std::uint32_t wordAt(std::span<const std::byte> in, std::size_t at) {
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | std::to_integer<std::uint32_t>(in[at + static_cast<std::size_t>(i)]);
    return word;
}

} // namespace

std::vector<std::byte> encodeProgramState(const ProgramState& state) {
    std::vector<std::byte> out(std::begin(kTag), std::end(kTag));
    out.reserve(kHeaderSize + 4 * state.values.size());
    putWord(out, state.program);
    putWord(out, static_cast<std::uint32_t>(state.values.size()));
    for (const float value : state.values)
        putWord(out, std::bit_cast<std::uint32_t>(value));
    return out;
}

std::optional<ProgramState> decodeProgramState(std::span<const std::byte> blob,
                                               std::uint32_t programCount,
                                               std::uint32_t parameterCount) {
    // The header is checked first, so the word reads at 4 and 8 are in range.
    if (blob.size() < kHeaderSize || !std::equal(std::begin(kTag), std::end(kTag), blob.begin()))
        return std::nullopt;
    ProgramState state;
    state.program = wordAt(blob, 4);
    const std::uint32_t count = wordAt(blob, 8);
    // The size must match exactly, so blobs with missing or extra bytes are refused. With a count
    // of 3, only 24 bytes are accepted.
    if (state.program >= programCount || count != parameterCount ||
        blob.size() != kHeaderSize + 4 * static_cast<std::size_t>(count))
        return std::nullopt;
    state.values.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const float value = std::bit_cast<float>(wordAt(blob, kHeaderSize + 4 * std::size_t{i}));
        // Written as a negation, so NaN fails too, since every comparison with NaN is false.
        if (!(value >= 0.0f && value <= 1.0f))
            return std::nullopt;
        state.values.push_back(value);
    }
    return state;
}

} // namespace KytLv2
