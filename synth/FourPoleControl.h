// What one cutoff control value u sets in the 4-pole filter: the stages' coefficients a and b
// and the feedback amount fb. Written once for the two arithmetics that compute it: the scalar
// path's, frame by frame, and the grouped path's, four frames at a time.
#pragma once

#include "synth/FourLanes.h"

#include <algorithm>

namespace Halvern {

template <class Arithmetic> struct FourPoleControlValues {
    typename Arithmetic::Narrow a;
    typename Arithmetic::Narrow b;
    typename Arithmetic::Narrow fb;
};

// u: the cutoff control value, clamped here to 0..1 (u <= 0 holds every stage, u >= 1
// saturates). resonance: k, 0..1. fb is 4.5 k at u = 0 and 1.125 k - 0.19963 at u = 1, never
// below 0, so low resonance has no feedback at all at high cutoffs. Every stage has unity gain
// at zero frequency: b * 1.3 / (1 - a) = 1.
//
// Arithmetic supplies Narrow (single-precision values) and Wide (intermediate values), the
// conversions between them, min and max, and the fifth power.
template <class Arithmetic>
[[nodiscard]] inline FourPoleControlValues<Arithmetic>
fourPoleControl(typename Arithmetic::Narrow u, typename Arithmetic::Wide resonance) {
    using Narrow = typename Arithmetic::Narrow;
    using Wide = typename Arithmetic::Wide;
    u = Arithmetic::min(Arithmetic::max(u, Narrow(0.0f)), Narrow(1.0f));
    const Wide wideU = Arithmetic::widen(u);
    const Narrow f5 = Arithmetic::fifthPower(u * Narrow(0.7246377f)); // u / 1.38
    const Wide shape = Wide(1.5) / (wideU + Wide(1.0)) - Wide(0.5);
    const Narrow fb = Arithmetic::narrow(resonance * Wide(4.5) * shape - Arithmetic::widen(f5));
    const Narrow a = Arithmetic::narrow(Wide(1.0) - wideU * Wide(1.4));
    const Narrow b = Arithmetic::narrow((Wide(1.0) - Arithmetic::widen(a)) * Wide(0.7692308));
    return {a, b, Arithmetic::max(fb, Narrow(0.0f))};
}

// The scalar path's arithmetic: single-precision values, double-precision intermediates, and the
// sound is defined by exactly that rounding.
struct ScalarControlArithmetic {
    using Narrow = float;
    using Wide = double;

    static double widen(float x) { return x; }
    static float narrow(double x) { return static_cast<float>(x); }
    static float min(float x, float y) { return std::min(x, y); }
    static float max(float x, float y) { return std::max(x, y); }
    static float fifthPower(float f) { return f * f * f * f * f; }
};

// Four lanes as one number, so the formula reads the same for them as for float and double.
template <class Lanes> struct LaneNumber {
    LaneNumber(typename Lanes::Value v) : value(v) {}
    // A constant in every lane, rounded to single precision.
    explicit LaneNumber(double x) : value(Lanes::splat(static_cast<float>(x))) {}

    friend LaneNumber operator+(LaneNumber x, LaneNumber y) { return Lanes::add(x.value, y.value); }
    friend LaneNumber operator-(LaneNumber x, LaneNumber y) { return Lanes::sub(x.value, y.value); }
    friend LaneNumber operator*(LaneNumber x, LaneNumber y) { return Lanes::mul(x.value, y.value); }
    friend LaneNumber operator/(LaneNumber x, LaneNumber y) { return Lanes::div(x.value, y.value); }

    typename Lanes::Value value;
};

// The grouped path's arithmetic: four frames at once, single precision throughout; the same
// control as the scalar path's up to rounding.
template <class Lanes> struct LaneControlArithmetic {
    using Narrow = LaneNumber<Lanes>;
    using Wide = LaneNumber<Lanes>;

    static Narrow widen(Narrow x) { return x; }
    static Narrow narrow(Narrow x) { return x; }
    static Narrow min(Narrow x, Narrow y) { return Lanes::min(x.value, y.value); }
    static Narrow max(Narrow x, Narrow y) { return Lanes::max(x.value, y.value); }
    // Squared twice: one multiply fewer.
    static Narrow fifthPower(Narrow f) {
        const Narrow f2 = f * f;
        return f2 * f2 * f;
    }
};

} // namespace Halvern
