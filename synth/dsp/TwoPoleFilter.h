// The voice's 2-pole state-variable low-pass, whose input is weighted by the damping k: its gain
// at zero frequency is k, so more resonance (lower k) also means less pass-band gain.
#pragma once

#include <algorithm>

namespace Halvern {

class TwoPoleFilter {
public:
    // What one control value sets: the integrators' coefficient, computed once where the value
    // holds for many frames.
    using Control = double;

    // k in (0, 1]: 1 gives no resonant peak.
    void setDamping(double k) { k_ = k; }
    double damping() const { return k_; }

    void clear() {
        s_ = 0.0;
        y_ = 0.0;
    }

    // The control for a cutoff control value u: u <= 0 freezes the state, and the coefficient
    // saturates where u * 1.4 reaches 1.2.
    static Control control(float u) { return std::clamp(static_cast<float>(u * 1.4), 0.0f, 1.2f); }

    // One frame.
    double process(double input, float u) { return processWith(input, control(u)); }

    double processWith(double input, Control g) {
        const double hp = static_cast<double>(static_cast<float>(input)) - s_;
        const double bp = k_ * hp - y_;
        s_ += g * bp;
        y_ += g * s_;
        return y_;
    }

private:
    double s_ = 0.0;
    double y_ = 0.0;
    double k_ = 1.0;
};

} // namespace Halvern
