// The additive feedback generator the noise tables are drawn from, owned by the instruments.
#pragma once

#include <array>
#include <cstdint>

// Yields the sequence the C library's rand() gives after srand(1) (glibc's default state), which
// the tables were first drawn from; owning it keeps a host's own rand() and srand() calls from
// changing the instruments' noise. Values are 0..2^31-1.
class NoiseSequence {
public:
    constexpr NoiseSequence() noexcept {
        // The seed words: r[i] = 16807 * r[i-1] mod (2^31 - 1), split so nothing overflows.
        constexpr std::int32_t kModulus = 2147483647;
        std::int32_t word = 1;
        words_[0] = 1;
        for (std::size_t i = 1; i < kLag; ++i) {
            word = 16807 * (word % 127773) - 2836 * (word / 127773);
            if (word < 0)
                word += kModulus;
            words_[i] = static_cast<std::uint32_t>(word);
        }
        // r[31..33] repeat r[0..2], which already sit in their slots; then 310 words are dropped.
        position_ = 34 % kLag;
        for (int i = 0; i < 310; ++i)
            step();
    }

    [[nodiscard]] constexpr std::int32_t next() noexcept {
        return static_cast<std::int32_t>(step() >> 1);
    }

private:
    static constexpr std::size_t kLag = 31;

    // r[i] = r[i-31] + r[i-3], wrapping: r[i-31] is the word in r[i]'s own slot.
    constexpr std::uint32_t step() noexcept {
        std::uint32_t& word = words_[position_];
        word += words_[(position_ + kLag - 3) % kLag];
        position_ = (position_ + 1) % kLag;
        return word;
    }

    std::array<std::uint32_t, kLag> words_{};
    std::size_t position_ = 0;
};
