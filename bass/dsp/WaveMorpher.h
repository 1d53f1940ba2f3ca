// Blends two neighbouring waveforms of a list with fixed weights, and can travel the list:
// every table length it moves the weights one step on, pair after pair, back and forth.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class WaveMorpher {
public:
    static constexpr std::int32_t kMaxTables = 255;

    // Takes the table of length samples (the same length for every table); steps is the number
    // of crossfade steps between neighbours. From the second table on, pair 0 at step 0 is
    // selected. Refuses a full list, a null table, a length or step count below 2, or a length
    // that differs from the tables already held.
    [[nodiscard]] bool addTable(std::unique_ptr<float[]> table, std::int32_t length,
                                std::int32_t steps);

    // Tables pair and pair + 1, blended step / steps of the way toward the second. A pair
    // without a successor becomes pair 0; steps past steps - 2 become steps - 2.
    void selectPair(std::int32_t pair, std::int32_t step) noexcept;

    // Writes frames samples of the current blend; false (nothing written) without a pair.
    [[nodiscard]] bool renderInto(float* out, std::int32_t frames) noexcept;

    [[nodiscard]] std::int32_t tableCount() const noexcept {
        return static_cast<std::int32_t>(tables_.size());
    }

private:
    void moveOneStep() noexcept;
    void setDirection(bool backwards) noexcept;

    std::vector<std::unique_ptr<float[]>> tables_;
    std::int32_t tableLength_ = 0;
    std::int32_t steps_ = 0;
    std::int32_t pair_ = 0;
    std::int32_t step_ = 0;
    float weightA_ = 1.0f;
    float weightB_ = 0.0f;
    float weightStepA_ = 0.0f;
    float weightStepB_ = 0.0f;
    std::int32_t remaining_ = 0;
    std::int32_t position_ = 0; // the same read position in both tables
    bool backwards_ = false;
};
