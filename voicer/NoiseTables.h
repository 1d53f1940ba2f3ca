// The process-wide white and pink noise tables that every noise reader plays.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::int32_t kNoiseTableSize = 16384;

struct NoiseTables {
    NoiseTables() noexcept;

    std::array<float, kNoiseTableSize> white; // uniform in [-1, 1]
    std::array<float, kNoiseTableSize> pink;  // white through a one-pole low-pass
};

// Built by the first caller in the process (safe from any thread), then only read.
const NoiseTables& noiseTables() noexcept;
