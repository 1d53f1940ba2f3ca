// Where a render ends: a fixed time after the song, or (auto) once the output has stayed below
// -90 dBFS for a second after the song's end, and never later than an upper bound.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kyt {

class TailWatch {
public:
    static constexpr float kQuietLevel = 3.1622776e-5f; // -90 dBFS

    static TailWatch fixed(std::uint64_t endFrame) { return TailWatch(endFrame, 0, endFrame); }
    static TailWatch untilQuiet(std::uint64_t songEnd, std::uint64_t quietFrames,
                                std::uint64_t limitFrame) {
        return TailWatch(songEnd, quietFrames, std::max(limitFrame, songEnd + quietFrames));
    }

    // How many of a block's frames belong to the render. Fewer than `frames` means the render
    // ends inside this block.
    [[nodiscard]] std::size_t keep(const float* interleaved, int channels, std::size_t frames,
                                   std::uint64_t blockStart) {
        for (std::size_t f = 0; f < frames; ++f) {
            const std::uint64_t frame = blockStart + f;
            if (frame >= stop_)
                return f;
            if (quietFrames_ == 0 || frame < songEnd_)
                continue;
            const float* sample = interleaved + f * static_cast<std::size_t>(channels);
            for (int c = 0; c < channels; ++c) {
                if (std::fabs(sample[c]) >= kQuietLevel) {
                    stop_ = std::min(frame + 1 + quietFrames_, limit_);
                    cutAtLimit_ = frame + 1 + quietFrames_ > limit_;
                    break;
                }
            }
        }
        return frames;
    }

    // The output was still sounding when the upper bound cut it.
    [[nodiscard]] bool cutAtLimit() const { return cutAtLimit_; }

private:
    TailWatch(std::uint64_t songEnd, std::uint64_t quietFrames, std::uint64_t limit)
        : songEnd_(songEnd), quietFrames_(quietFrames), limit_(limit),
          stop_(std::min(songEnd + quietFrames, limit)) {}

    std::uint64_t songEnd_;
    std::uint64_t quietFrames_;
    std::uint64_t limit_;
    std::uint64_t stop_;
    bool cutAtLimit_ = false;
};

} // namespace kyt
