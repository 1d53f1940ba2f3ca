// Where the synthesizer's knobs point, shared by their film strips and the scales printed
// around them so that a printed mark and the frame that points at it can never disagree.
#pragma once

#include <cmath>

namespace Artwork {

// Continuous knobs sweep 270 degrees clockwise from the lower left (screen angles, radians).
constexpr double kDialStart = 0.75 * M_PI;
constexpr double kDialSweep = 1.5 * M_PI;
constexpr int kDialFrames = 30;

constexpr double dialAngle(double value) {
    return kDialStart + kDialSweep * value;
}

// The six-position selector stops 45 degrees apart, symmetric about straight up.
constexpr int kSelectorPositions = 6;
constexpr double kSelectorStep = M_PI / 4;

constexpr double selectorAngle(int position) {
    return 1.5 * M_PI + (position - (kSelectorPositions - 1) / 2.0) * kSelectorStep;
}

} // namespace Artwork
