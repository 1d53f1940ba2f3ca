// The embedded pictures: found under the names the editors ask for, in the sizes, formats and
// frame layouts they rely on, and holding exactly what was drawn.
#include "tests/artwork/DrawnArtwork.h"

#include "bass-layout/OstrelsxLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ArtworkTest {
namespace {

using Artwork::Rgba8;

// One row per embedded picture: its lookup name, the size it must decode to, and its encoding.
struct Expected {
    const char* name;
    int width;
    int height;
    Encoding encoding;
};

TEST(ArtworkFiles, SynthesizerBitmapsHaveTheirSizesAndFormats) {
    const Expected cases[] = {
        {"background", 765, 338, Encoding::PngRgb},
        {"about", 765, 338, Encoding::PngRgb},
        {"slider_handle", 13, 21, Encoding::PngRgba},
        {"left_right_switch_small", 38, 34, Encoding::PngRgba},
        {"left_right_switch_large", 52, 36, Encoding::PngRgba},
        {"digits", 100, 20, Encoding::Bmp24},
        {"button_up", 13, 28, Encoding::Bmp24},
        {"button_down", 13, 28, Encoding::Bmp24},
        {"push_button", 31, 30, Encoding::Bmp24},
        {"led", 11, 22, Encoding::PngRgba},
        {"knob", 38, 1140, Encoding::PngRgba},
        {"knob_range_waveform", 52, 312, Encoding::PngRgba},
    };
    // The row count must equal the layout's bitmap count, so a bitmap added to the layout without
    // a row fails here.
    ASSERT_EQ(drawnArtwork().layout.bitmaps().size(), std::size(cases));
    for (const Expected& c : cases) {
        // ASSERT_TRUE stops the test at the first picture that is missing or undecodable.
        const Decoded d = embeddedTarsk(c.name);
        ASSERT_TRUE(d.image) << c.name;
        EXPECT_EQ(d.encoding, c.encoding) << c.name;
        EXPECT_EQ(d.image->width(), c.width) << c.name;
        EXPECT_EQ(d.image->height(), c.height) << c.name;
    }
}

TEST(ArtworkFiles, BassBitmapsHaveTheirSizesAndFormats) {
    const Expected cases[] = {
        {Ostrelsx::kBackgroundBitmap.resource, 413, 256, Encoding::Bmp24},
        {Ostrelsx::kKnobHandleBitmap.resource, 9, 9, Encoding::PngRgba},
        {Ostrelsx::kPickupBitmap.resource, 53, 111, Encoding::PngRgba},
        {Ostrelsx::kPickBitmap.resource, 39, 44, Encoding::PngIndexed},
        {Ostrelsx::kAboutBitmap.resource, 413, 256, Encoding::Bmp24},
        {Ostrelsx::kSwitchBitmap.resource, 26, 30, Encoding::Bmp24},
    };
    // These rows are keyed by the resource names taken from the bass layout's constants.
    for (const Expected& c : cases) {
        const Decoded d = embeddedOstrel(c.name);
        ASSERT_TRUE(d.image) << c.name;
        EXPECT_EQ(d.encoding, c.encoding) << c.name;
        EXPECT_EQ(d.image->width(), c.width) << c.name;
        EXPECT_EQ(d.image->height(), c.height) << c.name;
    }
    // The indexed pick must carry a tRNS chunk.
    EXPECT_TRUE(embeddedOstrel(Ostrelsx::kPickBitmap.resource).transparencyChunk);
}

// Compared premultiplied, since a faint pixel's colour is not kept exactly by any PNG reader.
bool close(Rgba8 a, Rgba8 b, int tolerance) {
    // Scales a colour channel by alpha / 255: red 200 and red 100 at alpha 2 become 1.57 and 0.78,
    // which are within tolerance 1 + 0.5 of each other.
    const auto channel = [](int c, int alpha) { return c * alpha / 255.0; };
    return std::abs(a.a - b.a) <= tolerance &&
           std::abs(channel(a.r, a.a) - channel(b.r, b.a)) <= tolerance + 0.5 &&
           std::abs(channel(a.g, a.a) - channel(b.g, b.a)) <= tolerance + 0.5 &&
           std::abs(channel(a.b, a.a) - channel(b.b, b.a)) <= tolerance + 0.5;
}

// Every drawn bitmap of both instruments is decoded first, then compared pixel by pixel with the
// drawing.
TEST(ArtworkFiles, EveryFileHoldsThePictureDrawn) {
    const DrawnArtwork& art = drawnArtwork();
    std::vector<std::pair<const Artwork::Bitmap*, Decoded>> files;
    for (const Artwork::Bitmap& b : art.tarsk)
        files.emplace_back(&b, embeddedTarsk(b.name));
    for (const Artwork::Bitmap& b : art.ostrel)
        files.emplace_back(&b, embeddedOstrel(b.file.c_str()));
    for (const auto& [bitmap, decoded] : files) {
        ASSERT_TRUE(decoded.image) << bitmap->file;
        const Artwork::Image& drawn = bitmap->image;
        // Sizes are asserted before the pixel loop, so the loop reads both images only within
        // range.
        ASSERT_EQ(decoded.image->width(), drawn.width()) << bitmap->file;
        ASSERT_EQ(decoded.image->height(), drawn.height()) << bitmap->file;
        // An indexed picture keeps at most 256 colours of the drawing.
        const int tolerance = decoded.encoding == Encoding::PngIndexed ? 24 : 1;
        // Counts mismatches instead of failing per pixel, so a bad file reports a single number.
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += !close(decoded.image->pixel(x, y), drawn.pixel(x, y), tolerance);
        EXPECT_EQ(differing, 0) << bitmap->file;
    }
}

} // namespace
} // namespace ArtworkTest
