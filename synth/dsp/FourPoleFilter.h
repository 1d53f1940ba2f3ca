// The voice's 4-pole low-pass: four one-pole stages of unity gain at zero frequency, with
// feedback from the last stage limited to +-1 so that self-oscillation stays bounded.
#pragma once

#include <algorithm>

namespace Halvern {

// Single and double precision are mixed on purpose: products are formed in double, every stored
// value is rounded to single, and the voice's sound is defined by exactly that rounding. The
// state is kept in doubles that hold those single values, which computes the same numbers
// without converting every operand.
class FourPoleFilter {
public:
    // What one control value sets: the stages' coefficients and the feedback amount, computed
    // once where the value holds for many frames.
    struct Control {
        double a = 1.0;
        double b = 0.0;
        double fb = 0.0;
    };

    // The raw resonance setting, 0..1.
    void setResonance(double k) { k_ = k; }
    double resonance() const { return k_; }

    void clear() {
        s1_ = s2_ = s3_ = s4_ = 0.0;
        x1p_ = 0.0;
        tap_ = 0.0;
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

    // The control for a cutoff control value u. u <= 0 holds every stage; u >= 1 saturates.
    Control control(float u) const {
        u = clampCutoff(u);
        return control(u, feedbackAmount(u));
    }

    // The control for a clamped u and its feedback amount, computed ahead (a render path that
    // computes them several frames at a time).
    static Control control(float u, float fb) {
        const auto a = static_cast<float>(1.0 - u * 2.0 * 0.7);
        const auto b = static_cast<float>((1.0 - a) * 0.7692308);
        return {a, b, fb};
    }

    // One frame.
    float process(double input, float u) { return processWith(input, control(u)); }

    float processWith(double input, const Control& c) {
        // Each stage's previous input is the previous stage's previous output.
        const double x = static_cast<float>(input - c.fb * tap_);
        const double s1 = stage(c, s1_, x, x1p_);
        const double s2 = stage(c, s2_, s1, s1_);
        const double s3 = stage(c, s3_, s2, s2_);
        // The tap takes the last stage before its update: the next frame's feedback is the
        // output of two frames earlier.
        tap_ = std::clamp(s4_, -1.0, 1.0);
        s4_ = stage(c, s4_, s3, s3_);
        x1p_ = x;
        s1_ = s1;
        s2_ = s2;
        s3_ = s3;
        return static_cast<float>(s4_);
    }

    // One frame in double precision throughout, for a control computed ahead: the same filter up
    // to rounding, without the conversions of every stage (the grouped render path). What each
    // stage takes from the previous frame comes first, so only a multiply and an add per stage
    // wait for this frame's input.
    [[gnu::always_inline]] double processUnrounded(double input, double a, double b, double fb) {
        const double c = 0.3 * b;
        const double t1 = a * s1_ + c * x1p_;
        const double t2 = a * s2_ + c * s1_;
        const double t3 = a * s3_ + c * s2_;
        const double t4 = a * s4_ + c * s3_;
        const double x = input - fb * tap_;
        tap_ = std::min(std::max(s4_, -1.0), 1.0);
        x1p_ = x;
        s1_ = t1 + b * x;
        s2_ = t2 + b * s1_;
        s3_ = t3 + b * s2_;
        s4_ = t4 + b * s3_;
        return s4_;
    }

    // The value the next frame's feedback subtracts, fb times this; within +-1.
    float feedbackTap() const { return static_cast<float>(tap_); }

private:
    static double stage(const Control& c, double state, double in, double previousIn) {
        return static_cast<float>(c.a * state + c.b * (in + 0.3 * previousIn));
    }

    // Single-precision values (see above), except after an unrounded frame.
    double s1_ = 0.0;
    double s2_ = 0.0;
    double s3_ = 0.0;
    double s4_ = 0.0;
    double x1p_ = 0.0; // the first stage's input of the previous frame
    double tap_ = 0.0;
    double k_ = 0.0;
};

} // namespace Halvern
