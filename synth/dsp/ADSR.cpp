// Envelope settings, segment lengths, block buffer and curve tables.
#include "synth/dsp/ADSR.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Halvern {

namespace {

// Keeps attack + decay + release + a block well inside int32 even for settings far outside 0..1.
constexpr std::int32_t kMaxSegmentFrames = 1 << 28;

std::int32_t segmentFrames(float seconds, double scale, double sampleRate) {
    const double frames = static_cast<double>(seconds) * scale * sampleRate;
    if (!(frames >= 0.0)) {
        return 0;
    }
    return frames < kMaxSegmentFrames ? static_cast<std::int32_t>(frames) : kMaxSegmentFrames;
}

double curveStep(std::int32_t frames) {
    return frames > 0 ? kCurveSteps / static_cast<double>(frames) : 0.0;
}

} // namespace

const EnvelopeCurves& ADSR::curveTables() {
    static const EnvelopeCurves curves = [] {
        EnvelopeCurves c{};
        for (std::int32_t i = 0; i < kCurveSteps; ++i) {
            const auto position =
                static_cast<float>(static_cast<double>(kCurveSteps - i) / kCurveSteps);
            c.rise[i] = static_cast<float>(1.0 - 0.1 * settingToSeconds(position));
            c.fall[i] = 1.0f - c.rise[i];
        }
        c.rise[kCurveSteps] = c.rise[kCurveSteps - 1];
        return c;
    }();
    return curves;
}

float ADSR::settingToSeconds(float value) {
    const double p = value;
    if (p < 0.001) {
        return 0.0f;
    }
    return static_cast<float>(p * std::pow(10.0, 1.0 + std::log(p)));
}

ADSR::ADSR(std::int32_t blockSize, double sampleRate)
    : curves_(&curveTables()), sampleRate_(sampleRate), blockSize_(blockSize) {
    recalculateLengths(true, 0, 0);
    // A fresh envelope has attack 0 and keeps the decay and release times of a 0.2 setting: the
    // decay setting reads 0, so a first decay change to 0 leaves that decay time in place.
    attackSetting_ = 0.0f;
    attackSeconds_ = settingToSeconds(0.0f);
    decaySetting_ = 0.0f;
    decaySeconds_ = std::max(settingToSeconds(0.2f), 0.001f);
    releaseSetting_ = 0.2f;
    releaseSeconds_ = settingToSeconds(0.2f);
    recalculateLengths(false, 0, 0);
}

void ADSR::setAttack(float value) {
    if (value == attackSetting_) {
        return;
    }
    attackSetting_ = value;
    attackSeconds_ = settingToSeconds(value);
    recalculate(false);
}

void ADSR::setSustain(float value) {
    if (value == sustain_) {
        return;
    }
    sustain_ = value;
    recalculate(false);
}

void ADSR::setAttackScale(double factor) {
    attackScale_ = factor;
    recalculate(false);
}

void ADSR::setDecayScale(double factor) {
    decayScale_ = factor;
    recalculate(false);
}

void ADSR::setReleaseScale(double factor) {
    releaseScale_ = factor;
    recalculate(false);
}

void ADSR::setSampleRate(double rate) {
    sampleRate_ = rate;
    recalculate(true);
}

void ADSR::setBlockSize(std::int32_t frames) {
    frames = std::max(frames, 0);
    if (frames <= capacity_) {
        blockSize_ = frames;
        return;
    }
    const std::size_t bytes =
        (static_cast<std::size_t>(frames) * sizeof(float) + 15) & ~std::size_t{15};
    auto* grown = static_cast<float*>(std::aligned_alloc(16, bytes));
    if (grown == nullptr) {
        // Keep rendering into what we have rather than lose the buffer.
        blockSize_ = capacity_;
        return;
    }
    std::fill_n(grown, frames, 0.0f);
    buffer_.reset(grown);
    capacity_ = frames;
    blockSize_ = frames;
    recalculate(true);
}

void ADSR::recalculateLengths(bool reset, std::int32_t minimumDecay, std::int32_t minimumRelease) {
    if (reset) {
        attackFrames_ = -1;
        decayFrames_ = -1;
        releaseFrames_ = -1;
    }
    const std::int32_t attack = segmentFrames(attackSeconds_, attackScale_, sampleRate_);
    if (attack != attackFrames_) {
        attackFrames_ = attack;
        attackStep_ = curveStep(attack);
    }
    // Decay and release compare the length before its minimum, so a time below the minimum
    // recomputes the same clamped length every time.
    const std::int32_t decay = segmentFrames(decaySeconds_, decayScale_, sampleRate_);
    if (decay != decayFrames_) {
        decayFrames_ = std::max(decay, minimumDecay);
        decayStep_ = curveStep(decayFrames_);
    }
    const std::int32_t release = segmentFrames(releaseSeconds_, releaseScale_, sampleRate_);
    if (release != releaseFrames_) {
        releaseFrames_ = std::max(release, minimumRelease);
        releaseStep_ = curveStep(releaseFrames_);
    }
    attackDecayFrames_ = attackFrames_ + decayFrames_;
    totalFrames_ = attackDecayFrames_ + releaseFrames_;
}

} // namespace Halvern
