// One program of the bass: six normalised parameters and a name.
#pragma once

#include "bass/engine/BassParameterNumber.h"

#include <array>
#include <cstdint>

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
