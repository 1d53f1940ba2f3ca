// Reads a noise table backwards from its end, then forwards, then backwards again, so the
// 16384 values last twice as long before the sequence repeats.
#pragma once

#include "voicer/NoiseTables.h"

#include <cstdint>

class NoiseReader {
public:
    NoiseReader() noexcept : table_(noiseTables().white.data()) {}

    // Changes the table without moving the read position.
    void setNoiseColour(bool pink) noexcept {
        const NoiseTables& tables = noiseTables();
        table_ = pink ? tables.pink.data() : tables.white.data();
    }

    // Each end value comes twice in a row, where the direction turns.
    float nextNoise() noexcept {
        const float value = table_[reverse_ ? kLastIndex - index_ : index_];
        if (--index_ < 0) {
            index_ = kLastIndex;
            reverse_ = !reverse_;
        }
        return value;
    }

private:
    static constexpr std::int32_t kLastIndex = kNoiseTableSize - 1;

    const float* table_;
    std::int32_t index_ = kLastIndex;
    bool reverse_ = false;
};
