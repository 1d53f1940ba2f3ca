// The synthesizer's envelope: setting rules and block rendering.
#include "synth/dsp/PellADSR.h"

#include <algorithm>
#include <cmath>

namespace Halvern {

namespace {

constexpr std::int32_t kMinimumDecayFrames = 2;
constexpr std::int32_t kMinimumReleaseFrames = 200;

// The first of the n positions from p whose table index, position * step, reaches last (n when
// none does). The bound only matters if a latch ever caught lengths and steps from two different
// recalculations; it keeps the lookup inside the table even then.
std::int32_t firstHeld(std::int32_t p, std::int32_t n, double step, std::int32_t last) {
    // Most runs end before the index reaches last: one product says so.
    if (!(step > 0.0) || static_cast<double>(p + n - 1) * step < last) {
        return n;
    }
    const double estimate = std::ceil(last / step) - p;
    std::int32_t k = estimate <= 0.0 ? 0 : estimate >= n ? n : static_cast<std::int32_t>(estimate);
    // The estimate may be one off by rounding; the products decide, as the loop computes them.
    while (k > 0 && static_cast<double>(p + k - 1) * step >= last) {
        --k;
    }
    while (k < n && static_cast<double>(p + k) * step < last) {
        ++k;
    }
    return k;
}

// out[k] = level * shape(table[index]) for the n positions from p, the index being position *
// step truncated and held at last; answers the last shape value (v without positions). The run
// is split where the index reaches last, so the frame loop compares nothing.
template <class Shape>
float renderCurve(float* out, std::int32_t p, std::int32_t n, double step, std::int32_t last,
                  const float* table, float level, float v, Shape shape) {
    const std::int32_t held = firstHeld(p, n, step, last);
    double t = p;
    // Unrolled: a table lookup per frame leaves the loop's own steps a large share.
#pragma GCC unroll 4
    for (std::int32_t k = 0; k < held; ++k, t += 1.0) {
        v = shape(table[static_cast<std::int32_t>(t * step)]);
        out[k] = level * v;
    }
    if (held < n) {
        v = shape(table[last]);
        std::fill(out + held, out + n, level * v);
    }
    return v;
}

} // namespace

PellADSR::PellADSR(std::int32_t blockSize, double sampleRate) : ADSR(blockSize, sampleRate) {}

void PellADSR::setDecay(float value) {
    if (value == decaySetting_) {
        return;
    }
    decaySetting_ = value;
    decaySeconds_ = std::max(settingToSeconds(value), 5e-7f);
    recalculate(false);
}

void PellADSR::setRelease(float value) {
    if (value == releaseSetting_) {
        return;
    }
    releaseSetting_ = value;
    releaseSeconds_ = settingToSeconds(std::max(value, 0.15f));
    recalculate(false);
}

void PellADSR::recalculate(bool reset) {
    recalculateLengths(reset, kMinimumDecayFrames, kMinimumReleaseFrames);
    dirty_.store(true, std::memory_order_release);
}

double PellADSR::renderSegment(std::int32_t position, std::int32_t frames, double releaseStart) {
    // Cleared before the copy, so a recalculation that lands during it is latched next block.
    if (dirty_.exchange(false, std::memory_order_acquire)) {
        latched_ = {attackStep_,  decayStep_,     releaseStep_,       attackFrames_,
                    decayFrames_, releaseFrames_, attackDecayFrames_, totalFrames_};
    }
    float* out = buffer_.get();
    frames = std::min(frames, blockSize_);
    if (out == nullptr || frames <= 0) {
        return releaseStart;
    }
    position = std::max(position, 0);
    const Latched& segment = latched_;
    const float level = level_;
    const float* rise = curves_->rise.data();
    const float* fall = curves_->fall.data();

    if (position < segment.attackFrames) {
        const std::int32_t n = std::min(frames, segment.attackFrames - position);
        const float v = renderCurve(out, position, n, segment.attackStep, kCurveSteps, rise, level,
                                    0.0f, [](float x) { return x; });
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
        const std::int32_t n = std::clamp(segment.decayFrames - p, 0, frames);
        float v = renderCurve(out, p, n, segment.decayStep, kCurveSteps - 1, fall, level, sustain,
                              [=](float x) { return sustain + x * depth; });
        if (n < frames) {
            std::fill(out + n, out + frames, level * sustain);
            v = sustain;
        }
        currentLevel_ = v;
        return v;
    }

    const std::int32_t p = position - segment.attackDecayFrames;
    const std::int32_t n = std::min(frames, segment.releaseFrames - p);
    if (n < 0) {
        std::fill_n(out, frames, 0.0f);
        return 0.0;
    }
    const auto start = static_cast<float>(releaseStart);
    const float v = renderCurve(out, p, n, segment.releaseStep, kCurveSteps - 1, fall, level, 0.0f,
                                [=](float x) { return x * start; });
    if (n > 0) {
        currentLevel_ = v;
    }
    std::fill(out + n, out + frames, 0.0f);
    return releaseStart;
}

} // namespace Halvern
