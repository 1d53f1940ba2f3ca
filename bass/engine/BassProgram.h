// One program of the bass: its six normalised parameter values and a name.
#pragma once

#include "bass/engine/BassParameterNumber.h"

#include <array>
#include <cstdint>

struct BassProgram {
    static constexpr std::int32_t kNameSize = 64;

    // A program as the user creates it: every parameter at its default, named "Bass".
    BassProgram() noexcept;

    std::array<float, BassParameterNumber::kCount> values; // 0..1, in parameter order
    char name[kNameSize] = {};
};
