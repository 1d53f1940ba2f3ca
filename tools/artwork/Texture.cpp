// Textures applied straight to the pixels: grain and streaks, then wood fibres.
#include "tools/artwork/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Artwork {
namespace {

// Shifts and multiplies so that every input bit affects every output bit.
std::uint32_t mixBits(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Smooth noise along one axis: values at integer steps, cosine-blended between them.
double smoothNoise(double t, std::uint32_t row, std::uint32_t seed) {
    const double base = std::floor(t);
    const double f = t - base;
    // Goes through int64 so that a negative t wraps to a well-defined unsigned cell; converting a
    // negative double straight to unsigned is undefined.
    const auto cell = static_cast<std::uint32_t>(static_cast<std::int64_t>(base));
    const double a = hashNoise(cell, row, seed);
    const double b = hashNoise(cell + 1, row, seed);
    // The weight is 0 at f = 0, 0.5 at f = 0.5 and 1 at f = 1, and flat at both ends, so
    // neighbouring cells join without a kink. For example, f = 0.25 gives (1 - 0.707) / 2 ≈ 0.146.
    const double w = (1 - std::cos(f * M_PI)) / 2;
    return a + (b - a) * w;
}

// Calls shade(x, y) for each pixel of area inside the picture and adds its answer to r, g and b.
template <typename Shade> void addToPixels(Image& image, Rect area, Shade shade) {
    cairo_surface_t* surface = image.surface();
    // cairo needs a flush before its pixel memory is read and mark_dirty after writing it, so that
    // later drawing sees the change.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The area is widened to whole pixels and clipped to the image.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
    const int x1 = std::min(image.width(), static_cast<int>(std::ceil(area.right())));
    const int y1 = std::min(image.height(), static_cast<int>(std::ceil(area.bottom())));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Each pixel is one native-endian 32-bit word with alpha in the top byte, then red,
            // green and blue.
            unsigned char* p = data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x;
            std::uint32_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint32_t alpha = image.hasAlpha() ? word >> 24 : 255;
            // The colour is premultiplied, so the change is scaled by alpha and each channel is
            // clamped to [0, alpha]. With alpha 255, a shade of 0.02 adds 5.1 to each channel.
            const double delta = shade(x, y) * alpha;
            const auto adjust = [&](int shift) {
                const double v = static_cast<double>((word >> shift) & 0xff) + delta;
                const double limited = std::clamp(v, 0.0, static_cast<double>(alpha));
                return static_cast<std::uint32_t>(std::lround(limited)) << shift;
            };
            // The alpha byte is kept unchanged.
            word = (word & 0xff000000u) | adjust(16) | adjust(8) | adjust(0);
            std::memcpy(p, &word, sizeof word);
        }
    cairo_surface_mark_dirty(surface);
}

} // namespace

double hashNoise(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Dividing by 2^32 gives a value in [0, 1).
    return mixBits(x * 0x9e3779b1U ^ mixBits(y + 0x632be5abU * seed)) / 4294967296.0;
}

void brushMetal(Image& image, Rect area, double grain, double brush, std::uint32_t seed) {
    addToPixels(image, area, [&](int x, int y) {
        const double fine =
            hashNoise(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) - 0.5;
        // Each row has its own smooth noise along x, changing over about 23 pixels, which makes
        // horizontal streaks; fine is independent for each pixel.
        const double streak = smoothNoise(x / 23.0, static_cast<std::uint32_t>(y), seed + 1) - 0.5;
        return fine * grain + streak * brush;
    });
}

void woodGrain(Image& image, Rect area, double strength, std::uint32_t seed) {
    addToPixels(image, area, [&](int x, int y) {
        // Fibres wander slowly across rows; a few are darker rings.
        const double wander =
            smoothNoise(x / 57.0, 7, seed) * 9 + smoothNoise(x / 13.0, 3, seed) * 1.5;
        // Shifting y by a slowly varying offset bends the fibres. The cube on ring darkens only
        // near its peaks, so few rings show. The result is mostly negative, so the grain darkens
        // the pixels.
        const double fibre = smoothNoise((y + wander) / 2.3, 11, seed + 2);
        const double ring = smoothNoise((y + wander) / 9.0, 5, seed + 3);
        const double fine =
            hashNoise(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed + 4) - 0.5;
        return -(fibre * 0.6 + std::pow(ring, 3) * 1.4) * strength + fine * strength * 0.3;
    });
}

} // namespace Artwork
