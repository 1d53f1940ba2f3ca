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

    // Each end value comes twice in a row, where the direction turns. The turn is the only
    // test: the voices read noise on every frame.
    float nextNoise() noexcept {
        const float value = table_[index_];
        if (index_ == turn_) {
            step_ = -step_;
            turn_ = kLastIndex - turn_;
        } else {
            index_ += step_;
        }
        return value;
    }

private:
    static constexpr std::int32_t kLastIndex = kNoiseTableSize - 1;

    const float* table_;
    std::int32_t index_ = kLastIndex;
    std::int32_t step_ = -1;
    std::int32_t turn_ = 0; // the end the reader moves toward
};
