// The five waveforms the Shape parameter morphs between to shape a pluck, and where a Shape
// value lies among them.
#pragma once

#include "bass/dsp/WaveMorpher.h"

#include <cstdint>

inline constexpr std::int32_t kExcitationLength = 4096;
inline constexpr std::int32_t kShapeSteps = 256;
inline constexpr std::int32_t kShapeWaveformCount = 5;

// Flat, triangle, delayed ramp, ramp, noise: added in that order, pair 0 selected.
void addShapeWaveforms(WaveMorpher& morpher);

struct ShapePair {
    std::int32_t pair; // 0..3
    std::int32_t step; // 0..254
};

// Each quarter of the Shape range crosses one pair; 1.0 stops just short of the noise.
[[nodiscard]] ShapePair shapePairFor(float shape) noexcept;
