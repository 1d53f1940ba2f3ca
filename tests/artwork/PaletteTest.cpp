// Indexed pictures: exact when the colours fit, close and still transparent when they do not.
#include "tools/artwork/Palette.h"
#include "tools/artwork/Canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Artwork::Image;
using Artwork::Rgba8;

// Paints one pixel with a straight colour.
void put(Image& image, int x, int y, Rgba8 c) {
    // A fresh context per call. The SOURCE operator replaces the pixel instead of blending, so a
    // half-transparent colour is stored as given.
    Artwork::ContextPtr cr = image.context();
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr.get(), c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    cairo_rectangle(cr.get(), x, y, 1, 1);
    cairo_fill(cr.get());
}

TEST(Palette, KeepsEveryColourWhenTheyFit) {
    Image image(16, 4, true);
    for (int x = 0; x < 16; ++x)
        put(image, x, 1, {static_cast<std::uint8_t>(x * 16), 40, 200, 255});
    put(image, 3, 2, {255, 0, 0, 128});
    const Artwork::IndexedPixels reduced = Artwork::reduceToPalette(image);
    EXPECT_EQ(reduced.palette.size(), 18u); // 16 blues, the red, and transparent
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(reduced.palette[reduced.indices[static_cast<std::size_t>(y * 16 + x)]],
                      image.pixel(x, y))
                << x << ", " << y;
}

TEST(Palette, StaysCloseAndTransparentWithTooManyColours) {
    Image image(40, 40, true);
    {
        Artwork::ContextPtr cr = image.context();
        // A diagonal gradient across the top 30 rows yields far more than 16 colours; the bottom
        // 10 rows are not painted.
        cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 40, 40);
        cairo_pattern_add_color_stop_rgba(ramp, 0, 1, 0.2, 0, 1);
        cairo_pattern_add_color_stop_rgba(ramp, 1, 0, 0.6, 1, 1);
        cairo_set_source(cr.get(), ramp);
        cairo_rectangle(cr.get(), 0, 0, 40, 30);
        cairo_fill(cr.get());
        cairo_pattern_destroy(ramp);
    }
    // Capped at 16 entries, so most pixels must take an approximate colour.
    const Artwork::IndexedPixels reduced = Artwork::reduceToPalette(image, 16);
    EXPECT_LE(reduced.palette.size(), 16u);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgba8 want = image.pixel(x, y);
            const Rgba8 got =
                reduced.palette[reduced.indices[static_cast<std::size_t>(y * 40 + x)]];
            // Alpha must survive exactly. Red and blue of opaque pixels may drift by up to 20;
            // green is not checked.
            EXPECT_EQ(got.a, want.a) << x << ", " << y;
            if (want.a == 255) {
                EXPECT_LE(std::abs(got.r - want.r), 20) << x << ", " << y;
                EXPECT_LE(std::abs(got.b - want.b), 20) << x << ", " << y;
            }
        }
}

} // namespace
