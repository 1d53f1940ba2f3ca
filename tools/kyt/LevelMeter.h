// The peak of what is written, for the clipping report; samples that are not numbers are
// written as silence and counted.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kyt {

class LevelMeter {
public:
    // Measures frames about to be written, replacing NaN and infinity with 0.
    void measure(float* interleaved, int channels, std::size_t frames, std::uint64_t firstFrame) {
        for (std::size_t f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c) {
                float& sample = interleaved[f * static_cast<std::size_t>(channels) + c];
                if (!std::isfinite(sample)) {
                    sample = 0.0f;
                    ++nonFinite_;
                    continue;
                }
                const float level = std::fabs(sample);
                if (level > 1.0f)
                    ++overFullScale_;
                if (level > peak_) {
                    peak_ = level;
                    peakFrame_ = firstFrame + f;
                    peakChannel_ = c;
                }
            }
        }
    }

    [[nodiscard]] float peak() const { return peak_; }
    [[nodiscard]] std::uint64_t peakFrame() const { return peakFrame_; }
    [[nodiscard]] int peakChannel() const { return peakChannel_; }
    [[nodiscard]] std::uint64_t samplesOverFullScale() const { return overFullScale_; }
    [[nodiscard]] std::uint64_t nonFiniteSamples() const { return nonFinite_; }

private:
    float peak_ = 0.0f;
    std::uint64_t peakFrame_ = 0;
    int peakChannel_ = 0;
    std::uint64_t overFullScale_ = 0;
    std::uint64_t nonFinite_ = 0;
};

} // namespace kyt
