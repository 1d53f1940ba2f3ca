// The voice's 4-pole low-pass: four one-pole stages of unity gain at zero frequency, with
// feedback from the last stage limited to +-1 so that self-oscillation stays bounded.
#pragma once

#include <algorithm>

namespace Halvern {

// Single and double precision are mixed on purpose: products are formed in double, every stored
// value is single, and the voice's sound is defined by exactly that rounding.
class FourPoleFilter {
public:
    // The raw resonance setting, 0..1.
    void setResonance(double k) { k_ = k; }
    double resonance() const { return k_; }

    void clear() {
        s1_ = s2_ = s3_ = s4_ = 0.0f;
        x1p_ = p2_ = p3_ = p4_ = 0.0f;
        tap_ = 0.0f;
    }

    // The cutoff control value as the stages use it.
    static float clampCutoff(float u) { return std::clamp(u, 0.0f, 1.0f); }

    // Feedback amount for a clamped u: 4.5 k at u = 0, 1.125 k - 0.19963 at u = 1, never below 0
    // (so low resonance has no feedback at all at high cutoffs).
    float feedbackAmount(float u) const {
        const float f = u * 0.7246377f;
        const float f5 = f * f * f * f * f;
        const auto fb = static_cast<float>(k_ * 4.5 * (1.5 / (u + 1.0) - 0.5) - f5);
        return fb < 0.0f ? 0.0f : fb;
    }

    // One frame. u <= 0 holds every stage; u >= 1 saturates.
    float process(double input, float u) {
        u = clampCutoff(u);
        return processWithControl(input, u, feedbackAmount(u));
    }

    // One frame from control values computed ahead: a clamped u and its feedback amount (for a
    // render path that computes them several frames at a time).
    float processWithControl(double input, float u, float fb) {
        const auto a = static_cast<float>(1.0 - u * 2.0 * 0.7);
        const auto b = static_cast<float>((1.0 - a) * 0.7692308);
        const auto x = static_cast<float>(input - static_cast<double>(fb) * tap_);
        s1_ = stage(a, b, s1_, x, x1p_);
        x1p_ = x;
        s2_ = stage(a, b, s2_, s1_, p2_);
        p2_ = s1_;
        s3_ = stage(a, b, s3_, s2_, p3_);
        p3_ = s2_;
        // The tap takes the last stage before its update: the next frame's feedback is the
        // output of two frames earlier.
        tap_ = s4_;
        s4_ = stage(a, b, s4_, s3_, p4_);
        p4_ = s3_;
        tap_ = std::clamp(tap_, -1.0f, 1.0f);
        return s4_;
    }

    // The value the next frame's feedback subtracts, fb times this; within +-1.
    float feedbackTap() const { return tap_; }

private:
    static float stage(float a, float b, float state, float in, float previousIn) {
        return static_cast<float>(a * static_cast<double>(state) + b * (in + 0.3 * previousIn));
    }

    float s1_ = 0.0f;
    float s2_ = 0.0f;
    float s3_ = 0.0f;
    float s4_ = 0.0f;
    // Each stage's input of the previous frame.
    float x1p_ = 0.0f;
    float p2_ = 0.0f;
    float p3_ = 0.0f;
    float p4_ = 0.0f;
    float tap_ = 0.0f;
    double k_ = 0.0;
};

} // namespace Halvern
