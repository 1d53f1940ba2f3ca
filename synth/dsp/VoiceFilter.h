// The voice's low-pass filter: the 2-pole or the 4-pole filter, chosen per block by the
// program, with the resonance mapping and the output compensation the voice applies.
#pragma once

#include "synth/dsp/FourPoleFilter.h"
#include "synth/dsp/TwoPoleFilter.h"

namespace Halvern {

class VoiceFilter {
public:
    // r: resonance setting 0..1. The 2-pole damping k runs from 1 down to 0.0156131 (its
    // resonance grows 3 * 0.04075 times slower above 0.66); the 4-pole filter takes r as it is.
    void setFilterResonance(double r, bool fourPole) {
        if (fourPole) {
            fourPole_.setResonance(r);
            compensation_ = 1.0;
            return;
        }
        const double q = r <= 0.66 ? r : 0.66 + (r - 0.66) * 3.0 * 0.04075;
        twoPole_.setDamping(1.0 - 2.0 * q * q);
        compensation_ = r < 0.5 ? 1.0 : 8.0 * r * r * r;
    }

    // Output factor for the mode last set: in 2-pole mode it partly restores the pass-band gain
    // that resonance takes away (1 below r = 0.5, up to 8 at r = 1); 1 in 4-pole mode.
    double compensation() const { return compensation_; }

    void clearFilter() {
        twoPole_.clear();
        fourPole_.clear();
    }

    // One frame; u is the cutoff control value.
    double filter2Pole(double input, float u) { return twoPole_.process(input, u); }
    float filter4Pole(double input, float u) { return fourPole_.process(input, u); }

    TwoPoleFilter& twoPole() { return twoPole_; }
    FourPoleFilter& fourPole() { return fourPole_; }

private:
    TwoPoleFilter twoPole_;
    FourPoleFilter fourPole_;
    double compensation_ = 1.0;
};

} // namespace Halvern
