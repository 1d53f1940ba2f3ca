// The LV2 state of a plug-in that has no state block of its own (Ostrel): its current program
// number and that program's parameter values, in a small portable blob.
//
// Layout, little-endian: the four bytes "KPV1"; the program number (uint32); the parameter
// count n (uint32); n parameter values (IEEE-754 float32, 0..1). 12 + 4n bytes in all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace KytLv2 {

struct ProgramState {
    std::uint32_t program = 0;
    std::vector<float> values;
};

[[nodiscard]] std::vector<std::byte> encodeProgramState(const ProgramState& state);

// The state a blob holds, or nothing when it is not one of ours for a plug-in with this many
// programs and parameters: wrong tag or size, program out of range, or a value that is not a
// number from 0 to 1.
[[nodiscard]] std::optional<ProgramState> decodeProgramState(std::span<const std::byte> blob,
                                                             std::uint32_t programCount,
                                                             std::uint32_t parameterCount);

} // namespace KytLv2
