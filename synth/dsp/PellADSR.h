// The synthesizer's envelope: minimum segment lengths, and rendering from values latched once per
// block so that a setting changed during a block is heard from the next one.
#pragma once

#include "synth/dsp/ADSR.h"

#include <atomic>
#include <cstdint>

namespace Halvern {

class PellADSR final : public ADSR {
public:
    // A channel's envelopes start with block size 0 and 44100 Hz until the host's values arrive.
    explicit PellADSR(std::int32_t blockSize = 0, double sampleRate = 44100.0);

    // Decay down to 5e-7 s (2 frames at any rate); release no shorter than a 0.15 setting.
    void setDecay(float value) override;
    void setRelease(float value) override;
    // Decay at least 2 frames, release at least 200.
    void recalculate(bool reset) override;
    double renderSegment(std::int32_t position, std::int32_t frames, double releaseStart) override;

    // A recalculation happened that rendering has not latched yet.
    bool dirty() const { return dirty_.load(std::memory_order_relaxed); }

private:
    struct Latched {
        double attackStep = 0.0;
        double decayStep = 0.0;
        double releaseStep = 0.0;
        std::int32_t attackFrames = 0;
        std::int32_t decayFrames = 0;
        std::int32_t releaseFrames = 0;
        std::int32_t attackDecayFrames = 0;
        std::int32_t totalFrames = 0;
    };

    Latched latched_;
    std::atomic<bool> dirty_{true};
};

} // namespace Halvern
