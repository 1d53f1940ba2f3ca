// Where a picture of Ostrel's editor shows the pickup and the knob dots, found by their
// shapes: the pickup is the dark bar across the plate, a knob's dot the bright spot on the black
// knob. For screenshots, whose pixels depend on fonts and scaling but whose shapes do not.
#pragma once

#include "bass-layout/OstrelsxLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace basspicture {

struct Rgb {
    int red, green, blue;
};
using PixelReader = std::function<Rgb(int x, int y)>;

// The rows of the pickup's path below the plectrum's, and the columns it travels.
constexpr int kPickupTop = 75;
constexpr int kPickupBottom = 135;
constexpr int kPickupLeft = 100;
constexpr int kPickupRight = 280;

// The middle of the columns in which the pickup's dark body fills most of the rows.
inline std::optional<double> pickupCentre(const PixelReader& pixel) {
    int first = -1;
    int last = -1;
    for (int x = kPickupLeft; x < kPickupRight; ++x) {
        int dark = 0;
        for (int y = kPickupTop; y < kPickupBottom; ++y) {
            const Rgb p = pixel(x, y);
            dark += p.red + p.green + p.blue < 180;
        }
        if (dark > (kPickupBottom - kPickupTop) / 2) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    if (first < 0)
        return std::nullopt;
    return (first + last + 1) / 2.0;
}

// Where the handle's middle is for a PickUp value: it travels across the slider from x 100.
inline double expectedPickupCentre(float value) {
    const int handleWidth = Ostrelsx::kPickupBitmap.width;
    const float travel = static_cast<float>(Ostrelsx::kPickupSliderWidth - handleWidth);
    return kPickupLeft + std::floor(value * travel) + handleWidth / 2.0;
}

// The angle of the knob's dot around the knob's centre, in degrees clockwise from the right
// (y grows downwards), 0..360.
inline std::optional<double> knobDotAngle(const PixelReader& pixel, int left, int top) {
    // Inside the knob's lit rim, where only the dot is bright.
    constexpr double kInsideRim = 10;
    // The knob turns about a whole pixel's corner, as the toolkit draws it.
    const double centreX = left + std::floor(Ostrelsx::kKnobSize / 2.0);
    const double centreY = top + std::floor(Ostrelsx::kKnobSize / 2.0);
    double sumX = 0;
    double sumY = 0;
    int count = 0;
    for (int y = top; y < top + Ostrelsx::kKnobSize; ++y) {
        for (int x = left; x < left + Ostrelsx::kKnobSize; ++x) {
            const Rgb p = pixel(x, y);
            const double dx = x + 0.5 - centreX;
            const double dy = y + 0.5 - centreY;
            if (p.red > 200 && p.green > 200 && p.blue > 200 && std::hypot(dx, dy) <= kInsideRim) {
                sumX += dx;
                sumY += dy;
                ++count;
            }
        }
    }
    if (count == 0)
        return std::nullopt;
    const double angle = std::atan2(sumY / count, sumX / count) * 180 / std::numbers::pi;
    return angle < 0 ? angle + 360 : angle;
}

// A knob's range starts at 135 degrees (lower left) and turns 270 degrees clockwise.
inline double expectedKnobAngle(float value) {
    return std::fmod(135 + value * 270.0, 360);
}

// The smaller difference of two angles in degrees.
inline double angleBetween(double a, double b) {
    const double d = std::fabs(std::fmod(a - b + 360, 360));
    return std::min(d, 360 - d);
}

} // namespace basspicture
