// The host's buffer pointers moved on by a number of frames, so a voice or a part of a block can
// be rendered from a frame inside the host's block.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

class ShiftedBuffers {
public:
    // Buffers beyond this many in one direction are not handed on.
    static constexpr std::int32_t kMaxBuffers = 16;

    // The first count buffers advanced by offset frames; null buffers stay null, and a null array
    // gives null. The answer lives until the next call.
    [[nodiscard]] float** shift(float** buffers, std::int32_t count, std::int32_t offset) noexcept {
        if (buffers == nullptr) {
            return nullptr;
        }
        count = std::clamp(count, 0, kMaxBuffers);
        for (std::int32_t i = 0; i < count; ++i) {
            pointers_[i] = buffers[i] != nullptr ? buffers[i] + offset : nullptr;
        }
        return pointers_.data();
    }

private:
    std::array<float*, kMaxBuffers> pointers_{};
};
