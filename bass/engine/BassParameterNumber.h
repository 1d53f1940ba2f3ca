// The bass's parameter numbers; they are also its editor's control tags. Plain constants, so
// tools that draw the editor can share them without the engine.
#pragma once

#include <cstdint>

namespace BassParameterNumber {
inline constexpr std::int32_t kDamper = 0;
inline constexpr std::int32_t kPickUp = 1;
inline constexpr std::int32_t kPick = 2;
inline constexpr std::int32_t kRelease = 3;
inline constexpr std::int32_t kShape = 4;
inline constexpr std::int32_t kVolume = 5;
inline constexpr std::int32_t kCount = 6;
} // namespace BassParameterNumber
