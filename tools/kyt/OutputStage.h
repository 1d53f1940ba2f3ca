// What rendered frames go through on their way into the file: the gain, the meter that finds
// the peak (and silences samples that are not numbers) and, for normalising, the spool that holds
// the whole render until its peak is known.
#pragma once

#include "tools/kyt/AudioSink.h"
#include "tools/kyt/AudioSpool.h"
#include "tools/kyt/LevelMeter.h"
#include "tools/kyt/RenderPlan.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kyt {

class OutputStage {
public:
    OutputStage(const RenderPlan& plan, int channels, AudioSink& sink);

    // Frames from firstFrame on, changed in place. Throws KytError.
    void take(float* interleaved, std::size_t frames, std::uint64_t firstFrame);
    // Writes out what the spool holds, scaled to the wanted peak. False when normalising found
    // nothing but silence to scale. Throws KytError.
    [[nodiscard]] bool finish();

    // What was written.
    [[nodiscard]] const LevelMeter& meter() const { return written_; }
    [[nodiscard]] std::uint64_t nonFiniteSamples() const {
        return rendered_.nonFiniteSamples() + written_.nonFiniteSamples();
    }

private:
    float gain_;
    std::optional<float> normalizePeak_;
    int channels_;
    AudioSink& sink_;
    std::optional<AudioSpool> spool_;
    LevelMeter rendered_; // before normalising
    LevelMeter written_;
};

} // namespace kyt
