// Bitmaps from the module's resources: lookup in any case, decoding, drawing with alpha.
#include "kytgui/CBitmap.h"
#include "kytgui/CDrawContext.h"
#include "kytgui/CNinePartTiledBitmap.h"
#include "kytgui/ImageDecoder.h"
#include "kytgui/Shared.h"
#include "resources/ResourceLookup.h"
#include "tests/kytgui/Pixels.h"

#include <gtest/gtest.h>

namespace KYTGUI::Test {
namespace {

struct Canvas {
    // Painted opaque black first, so any pixel that nothing was drawn on reads as {0, 0, 0, 255}.
    explicit Canvas(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          cairo(cairo_create(surface.get())) {
        cairo_set_source_rgb(cairo.get(), 0, 0, 0);
        cairo_paint(cairo.get());
    }
    Pixel at(int x, int y) const { return pixelAt(surface.get(), x, y); }
    CairoSurface surface;
    CairoContext cairo;
};

// The test module stores "STRIP.PNG" and "rgb24.bmp" under "PNG", "argb32.bmp" as number 7
// of the fallback type, and "lower.png" under "DATA".
TEST(Bitmap, FoundByNameInEitherCaseByNumberAndInTheFallbackType) {
    // Names match in any case, 7 is found in the fallback type, and 8, an unknown name and a name
    // stored under another type all give an empty 0 x 0 bitmap.
    const struct {
        ResourceRef ref;
        std::int32_t width;
        std::int32_t height;
    } cases[] = {
        {"strip.png", 2, 4},      {"STRIP.PNG", 2, 4},   {"Rgb24.BMP", 3, 2},
        {std::uint16_t{7}, 2, 1}, {"missing.png", 0, 0}, {std::uint16_t{8}, 0, 0},
        {"lower.png", 0, 0}, // another type than the module's
    };
    for (const auto& c : cases) {
        auto bitmap = Shared<CBitmap>::adopt(new CBitmap(c.ref));
        // A ref carries either a name or a number, so both are printed.
        EXPECT_EQ(bitmap->width(), c.width) << c.ref.name() << c.ref.number();
        EXPECT_EQ(bitmap->height(), c.height) << c.ref.name() << c.ref.number();
        EXPECT_EQ(bitmap->isEmpty(), c.width == 0);
    }
}

TEST(Bitmap, ResourceTypeIsTheModulesSetting) {
    // The type is a module-wide setting and is put back to "PNG" before the checks so later tests
    // see it unchanged. The bitmaps keep what they found while "DATA" was set.
    setBitmapResourceType("DATA");
    auto lower = Shared<CBitmap>::adopt(new CBitmap(ResourceRef("LOWER.PNG")));
    auto strip = Shared<CBitmap>::adopt(new CBitmap(ResourceRef("strip.png")));
    setBitmapResourceType("PNG");
    EXPECT_EQ(lower->width(), 2);
    EXPECT_TRUE(strip->isEmpty());
}

TEST(Bitmap, DecodesEachFormatWithItsAlpha) {
    const struct {
        const char* name;
        int x;
        int y;
        Pixel expected;
    } cases[] = {
        {"strip.png", 0, 0, {255, 0, 0, 255}},  {"strip.png", 1, 1, {128, 128, 128, 128}},
        {"strip.png", 0, 2, {0, 0, 0, 0}},      {"strip.png", 1, 3, {255, 0, 255, 255}},
        {"rgb24.bmp", 0, 0, {255, 0, 0, 255}},  {"rgb24.bmp", 2, 0, {0, 0, 255, 255}},
        {"rgb24.bmp", 2, 1, {10, 20, 30, 255}}, // bottom-up rows, padded
    };
    for (const auto& c : cases) {
        auto bitmap = Shared<CBitmap>::adopt(new CBitmap(ResourceRef(c.name)));
        // Stops the loop before reading pixels of an image that failed to load.
        ASSERT_FALSE(bitmap->isEmpty()) << c.name;
        EXPECT_EQ(pixelAt(bitmap->image(), c.x, c.y), c.expected)
            << c.name << " " << c.x << "," << c.y;
    }
    auto argb = Shared<CBitmap>::adopt(new CBitmap(ResourceRef(std::uint16_t{7})));
    EXPECT_EQ(pixelAt(argb->image(), 0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_TRUE(pixelAt(argb->image(), 1, 0).near(Pixel{0, 0, 128, 128}));
}

TEST(Bitmap, MalformedBytesGiveNoImage) {
    const Resources::Entry* png = Resources::find("PNG", "strip.png");
    ASSERT_NE(png, nullptr);
    const auto bytes = png->bytes();
    // Each case breaks the input differently: nothing at all, a lone signature, data cut 20 bytes
    // short, a six-byte bitmap header, and bytes shifted by one so no signature matches. Every one
    // must decode to null.
    const struct {
        const char* what;
        std::span<const unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"signature only", bytes.first(8)},
        {"cut in the data", bytes.first(bytes.size() - 20)},
        {"a bitmap header alone",
         std::span<const unsigned char>(reinterpret_cast<const unsigned char*>("BM\x10\0\0\0"), 6)},
        {"no known signature", bytes.subspan(1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeImage(c.bytes), nullptr) << c.what;
    // A stored resource that is cut short also gives an empty bitmap through CBitmap.
    auto truncated = Shared<CBitmap>::adopt(new CBitmap(ResourceRef("truncated.png")));
    EXPECT_EQ(truncated->width(), 0);
}

TEST(Bitmap, DrawsTheRegionAtTheOffsetWithImageAlphaTimesAlpha) {
    auto bitmap = Shared<CBitmap>::adopt(new CBitmap(ResourceRef("strip.png")));
    Canvas canvas(4, 4);
    {
        CDrawContext context(canvas.cairo.get());
        // Rows 1 and 2 of the strip into a 2 x 2 area at (1, 1).
        bitmap->drawInto(context, {1, 1, 3, 3}, {0, 1});
    }
    // The offset (0, 1) starts at strip row 1, so canvas (1, 1) shows strip (0, 1) and canvas (1,
    // 2) shows the transparent strip (0, 2).
    EXPECT_EQ(canvas.at(1, 1), (Pixel{0, 0, 255, 255}));
    EXPECT_TRUE(canvas.at(2, 1).near(Pixel{128, 128, 128, 255})) << canvas.at(2, 1);
    EXPECT_EQ(canvas.at(1, 2), (Pixel{0, 0, 0, 255})) << "transparent pixel leaves black";
    EXPECT_EQ(canvas.at(2, 2), (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(canvas.at(0, 0), (Pixel{0, 0, 0, 255})) << "nothing outside the destination";
    EXPECT_EQ(canvas.at(3, 3), (Pixel{0, 0, 0, 255}));

    Canvas faded(2, 1);
    {
        CDrawContext context(faded.cairo.get());
        // The context alpha and the draw alpha multiply: the opaque red pixel at 0.5 x 0.5 leaves
        // about 255 / 4 = 64 red over black.
        context.setGlobalAlpha(0.5f);
        bitmap->drawInto(context, {0, 0, 2, 1}, {0, 0}, 0.5f);
    }
    EXPECT_TRUE(faded.at(0, 0).near(Pixel{64, 0, 0, 255})) << faded.at(0, 0);
}

TEST(Bitmap, EmptyBitmapDrawsNothing) {
    auto missing = Shared<CBitmap>::adopt(new CBitmap(ResourceRef("missing.png")));
    Canvas canvas(2, 2);
    {
        CDrawContext context(canvas.cairo.get());
        // An empty bitmap leaves the black canvas as it was.
        missing->drawInto(context, {0, 0, 2, 2});
    }
    EXPECT_EQ(canvas.at(0, 0), (Pixel{0, 0, 0, 255}));
}

// A 4 x 4 image of distinct pixels with one-pixel edges, laid out over 6 x 7: corners as they
// are, the two-pixel edges and centre repeated (a scaled image would double pixels instead).
TEST(Bitmap, NinePartTiledKeepsCornersAndRepeatsEdgesAndCentre) {
    // One-pixel insets on every side split the 4 x 4 image into corners, edges and centre.
    auto bitmap = Shared<CNinePartTiledBitmap>::adopt(
        new CNinePartTiledBitmap(ResourceRef("nine-parts.png"), {1, 1, 1, 1}));
    ASSERT_EQ(bitmap->width(), 4);
    Canvas canvas(8, 9);
    {
        CDrawContext context(canvas.cairo.get());
        bitmap->drawInto(context, {1, 1, 7, 8}, {2, 2}); // the offset does not matter
    }
    // Maps a destination offset d in a span of size pixels to a source column or row: the first
    // gives 0, the last 3, and those between alternate 1, 2. Width 6 gives 0, 1, 2, 1, 2, 3.
    const auto source = [](int d, int size) {
        return d == 0 ? 0 : d == size - 1 ? 3 : 1 + (d - 1) % 2;
    };
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(canvas.at(1 + x, 1 + y), pixelAt(bitmap->image(), source(x, 6), source(y, 7)))
                << x << "," << y;
        }
    }
    // Pixels just outside the 6 x 7 destination must stay black.
    EXPECT_EQ(canvas.at(0, 0), (Pixel{0, 0, 0, 255})) << "nothing outside the destination";
    EXPECT_EQ(canvas.at(7, 8), (Pixel{0, 0, 0, 255}));
}

} // namespace
} // namespace KYTGUI::Test
