// The synthesizer's envelope: setting rules and block rendering.
#include "PellADSR.h"

#include <algorithm>

namespace Halvern {

namespace {

// The minimum lengths that this envelope passes to recalculateLengths: decay is never shorter than
// 2 frames and release never shorter than 200.
constexpr std::int32_t kMinimumDecayFrames = 2;
constexpr std::int32_t kMinimumReleaseFrames = 200;

// Table lookups truncate. The bound only matters if a latch ever caught lengths and steps from
// two different recalculations; it keeps the lookup inside the table even then.
inline std::int32_t curveIndex(std::int32_t t, double step, std::int32_t last) {
    // For example, t = 10 and step 0.5 give index 5, and any product above last gives last.
    return static_cast<std::int32_t>(std::min(t * step, static_cast<double>(last)));
}

} // namespace

PellADSR::PellADSR(std::int32_t blockSize, double sampleRate) : ADSR(blockSize, sampleRate) {}

void PellADSR::setDecay(float value) {
    // An identical setting skips the recalculation, and with it the dirty flag.
    if (value == decaySetting_) {
        return;
    }
    decaySetting_ = value;
    // The 5e-7 s floor keeps the time positive even below a 0.001 setting, where settingToSeconds
    // gives 0. At 44100 Hz that floor is under one frame, so the 2-frame minimum decides the
    // length.
    decaySeconds_ = std::max(settingToSeconds(value), 5e-7f);
    recalculate(false);
}

void PellADSR::setRelease(float value) {
    if (value == releaseSetting_) {
        return;
    }
    releaseSetting_ = value;
    // Only the time is floored, not the stored setting. Any value below 0.15 plays as 0.15, which
    // is about 0.019 s, or about 838 frames at 44100 Hz.
    releaseSeconds_ = settingToSeconds(std::max(value, 0.15f));
    recalculate(false);
}

// The release store pairs with the acquire exchange in renderSegment, so a latch that sees the
// flag also sees these lengths and steps.
void PellADSR::recalculate(bool reset) {
    recalculateLengths(reset, kMinimumDecayFrames, kMinimumReleaseFrames);
    dirty_.store(true, std::memory_order_release);
}

double PellADSR::renderSegment(std::int32_t position, std::int32_t frames, double releaseStart) {
    // Cleared before the copy, so a recalculation that lands during it is latched next block.
    if (dirty_.exchange(false, std::memory_order_acquire)) {
        // All eight values are copied together, so one block never mixes lengths from one
        // recalculation with steps from another.
        latched_ = {attackStep_,  decayStep_,     releaseStep_,       attackFrames_,
                    decayFrames_, releaseFrames_, attackDecayFrames_, totalFrames_};
    }
    float* out = buffer_.get();
    frames = std::min(frames, blockSize_);
    // With no buffer or no frames, nothing is written and the release start comes back unchanged.
    if (out == nullptr || frames <= 0) {
        return releaseStart;
    }
    position = std::max(position, 0);
    const Latched& segment = latched_;
    const float level = level_;
    const float* rise = curves_->rise.data();
    const float* fall = curves_->fall.data();

    // Attack indexes up to kCurveSteps, one entry past the fall curve's last. For example,
    // attackFrames 100, position 90 and 32 frames render 10 attack frames and pass 22 on to decay.
    if (position < segment.attackFrames) {
        const std::int32_t n = std::min(frames, segment.attackFrames - position);
        float v = 0.0f;
        for (std::int32_t k = 0; k < n; ++k) {
            v = rise[curveIndex(position + k, segment.attackStep, kCurveSteps)];
            out[k] = level * v;
        }
        currentLevel_ = v;
        out += n;
        position += n;
        frames -= n;
        if (frames == 0) {
            return v;
        }
    }

    if (position < segment.attackDecayFrames) {
        const float sustain = sustain_;
        const float depth = 1.0f - sustain;
        const std::int32_t p = position - segment.attackFrames;
        // Frames beyond the decay's end hold the sustain level.
        const std::int32_t n = std::clamp(segment.decayFrames - p, 0, frames);
        float v = sustain;
        for (std::int32_t k = 0; k < n; ++k) {
            // The fall curve starts at 1, so decay begins at full level and eases down to sustain.
            v = sustain + fall[curveIndex(p + k, segment.decayStep, kCurveSteps - 1)] * depth;
            out[k] = level * v;
        }
        if (n < frames) {
            std::fill(out + n, out + frames, level * sustain);
            v = sustain;
        }
        currentLevel_ = v;
        return v;
    }

    // p counts frames into the release.
    const std::int32_t p = position - segment.attackDecayFrames;
    const std::int32_t n = std::min(frames, segment.releaseFrames - p);
    // Past the end of the release, n is negative: the whole block is silent and 0 is returned.
    if (n < 0) {
        std::fill_n(out, frames, 0.0f);
        return 0.0;
    }
    const auto start = static_cast<float>(releaseStart);
    float v = 0.0f;
    for (std::int32_t k = 0; k < n; ++k) {
        // The release scales the fall curve by the level at which it began.
        v = fall[curveIndex(p + k, segment.releaseStep, kCurveSteps - 1)] * start;
        out[k] = level * v;
    }
    // If no release frame was rendered, the last level stays as it was.
    if (n > 0) {
        currentLevel_ = v;
    }
    std::fill(out + n, out + frames, 0.0f);
    // Unlike attack and decay, which return the level they reached, the release returns its start
    // level unchanged.
    return releaseStart;
}

} // namespace Halvern
