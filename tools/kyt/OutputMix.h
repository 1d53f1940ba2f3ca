// How a plug-in's outputs become the channels of the file: all of them as they are, or a
// stereo mix-down with even outputs summed into left and odd outputs into right.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kyt {

enum class OutputMode { Mix, All };

class OutputMix {
public:
    OutputMix(OutputMode mode, int pluginOutputs)
        : mode_(mode), outputs_(pluginOutputs),
          channels_(mode == OutputMode::All || pluginOutputs < 2 ? pluginOutputs : 2) {}

    [[nodiscard]] int fileChannels() const { return channels_; }

    // Interleaves frames of the plug-in's output buffers into `out` (frames × fileChannels()).
    void interleave(const float* const* outputs, std::size_t frames, float* out) const {
        if (mode_ == OutputMode::All || outputs_ < 2) {
            for (std::size_t f = 0; f < frames; ++f)
                for (int c = 0; c < outputs_; ++c)
                    *out++ = outputs[c][f];
            return;
        }
        for (std::size_t f = 0; f < frames; ++f) {
            float left = 0.0f;
            float right = 0.0f;
            for (int c = 0; c < outputs_; c += 2)
                left += outputs[c][f];
            for (int c = 1; c < outputs_; c += 2)
                right += outputs[c][f];
            *out++ = left;
            *out++ = right;
        }
    }

private:
    OutputMode mode_;
    int outputs_;
    int channels_;
};

} // namespace kyt
