// Points, rectangles and colours of the artwork, in pixels of the picture being drawn.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Artwork {

struct Point {
    double x = 0;
    double y = 0;
};

// A top-left corner plus a size, with y growing downwards as in cairo, so bottom() is y + height.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double right() const { return x + width; }
    constexpr double bottom() const { return y + height; }
    constexpr Point centre() const { return {x + width / 2, y + height / 2}; }
    // The comparisons are strict, so rectangles that only share an edge do not overlap.
    constexpr bool overlaps(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    // The comparisons are inclusive, so a rectangle lies inside itself.
    constexpr bool inside(const Rect& o) const {
        return x >= o.x && y >= o.y && right() <= o.right() && bottom() <= o.bottom();
    }
    // Shrinks by dx on the left and right and by dy on the top and bottom; negative values grow
    // it, so {0, 0, 10, 10}.inset(2, -1) is {2, -1, 6, 12}.
    constexpr Rect inset(double dx, double dy) const {
        return {x + dx, y + dy, width - 2 * dx, height - 2 * dy};
    }
    constexpr Rect movedBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    // The smallest rectangle that covers both.
    constexpr Rect unionWith(const Rect& o) const {
        const double left = std::min(x, o.x);
        const double top = std::min(y, o.y);
        return {left, top, std::max(right(), o.right()) - left,
                std::max(bottom(), o.bottom()) - top};
    }
};

// Straight (not premultiplied) colour, each channel 0..1.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    constexpr Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, each divided by 255; bits
// above 23 are ignored.
constexpr Colour rgb(std::uint32_t hex, double alpha = 1.0) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

// A linear blend without clamping: t = 0 gives a, t = 1 gives b, and t = 0.5 the midpoint of each
// channel, alpha included.
constexpr Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// One pixel as stored in a file: 8 bits a channel, straight alpha.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    // Two pixels are equal only when all four channels match.
    constexpr bool operator==(const Rgba8&) const = default;
};

} // namespace Artwork
