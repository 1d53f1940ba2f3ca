// One program of the bass: six normalised parameters and a name.
#pragma once

#include <array>
#include <cstdint>

// Parameter numbers; they are also the editor's control tags.
namespace BassParameterNumber {
inline constexpr std::int32_t kDamper = 0;
inline constexpr std::int32_t kPickUp = 1;
inline constexpr std::int32_t kPick = 2;
inline constexpr std::int32_t kRelease = 3;
inline constexpr std::int32_t kShape = 4;
inline constexpr std::int32_t kVolume = 5;
inline constexpr std::int32_t kCount = 6;
} // namespace BassParameterNumber

struct BassParameter {
    float value = 0.0f; // 0..1
    std::int32_t number = 0;
    char unit[12] = {};
    char title[12] = {};
};

struct BassProgram {
    static constexpr std::int32_t kNameSize = 64;

    // A program as the user creates it: a plain plucked bass named "Bass".
    BassProgram() noexcept;

    std::array<BassParameter, BassParameterNumber::kCount> parameters;
    char name[kNameSize] = {};
};
