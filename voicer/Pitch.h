// The pitch convention both instruments tune by: octaves above MIDI key 0.
#pragma once

#include <cmath>

// The frequency of MIDI key 0, in hertz.
inline constexpr double kKeyZeroHertz = 8.1757982601;

// The frequency in hertz of a pitch in octaves above key 0 (key / 12 for an equal-tempered key).
[[nodiscard]] inline double pitchHertz(double octaves) {
    return kKeyZeroHertz * std::exp2(octaves);
}
