// Reading pixels of cairo image surfaces in tests.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>

namespace KYTGUI::Test {

// Premultiplied, as cairo stores them.
struct Pixel {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;

    bool operator==(const Pixel&) const = default;
    // Within one step per channel, for blending that rounds.
    bool near(const Pixel& o) const {
        return std::abs(red - o.red) <= 1 && std::abs(green - o.green) <= 1 &&
               std::abs(blue - o.blue) <= 1 && std::abs(alpha - o.alpha) <= 1;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.red << "," << p.green << "," << p.blue << "," << p.alpha << ")";
}

inline Pixel pixelAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto value = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return {int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF),
            int(value >> 24)};
}

} // namespace KYTGUI::Test
