// Shapes land on exact pixels; text is measured with installed fonts through fontconfig.
#include "kytgui/CDrawContext.h"
#include "kytgui/CFont.h"
#include "kytgui/FontCache.h"
#include "tests/kytgui/Pixels.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace KYTGUI::Test {
namespace {

// Every test draws on a 40 x 20 ARGB surface that starts painted opaque black; at reads one of its
// pixels.
class DrawContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loop in TextIsAlignedInsideItsRect also calls this to repaint the surface black
        // between cases.
        cairo_set_source_rgb(cairo.get(), 0, 0, 0);
        cairo_paint(cairo.get());
    }
    Pixel at(int x, int y) const { return pixelAt(surface.get(), x, y); }

    CairoSurface surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20)};
    CairoContext cairo{cairo_create(surface.get())};
};

TEST_F(DrawContextTest, FramesLieInsideTheRectAndFillsCoverIt) {
    {
        // The context lives only in this block, so its drawing is done before any pixel is read.
        CDrawContext context(cairo.get());
        context.setFrameColor({255, 0, 0, 255});
        context.drawRect({2, 2, 10, 10});
        context.setFillColor({0, 0, 255, 255});
        context.drawRect({20, 2, 30, 10}, DrawStyle::filled);
    }
    const Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    // The frame of {2, 2, 10, 10} colours pixels 2..9 on its border and leaves (3, 3) inside
    // untouched; column 10 is outside it. The fill covers x 20..29 and y 2..9, so its right and
    // bottom coordinates are exclusive.
    const struct {
        int x, y;
        Pixel expected;
    } cases[] = {
        {2, 2, red},    {9, 9, red},   {5, 2, red},   {3, 3, black},  {1, 2, black},
        {10, 9, black}, {20, 2, blue}, {29, 9, blue}, {30, 5, black}, {25, 10, black},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// White at global alpha 0.5 over black gives about 128 grey. Saving the state, setting alpha 1 and
// restoring must bring back 0.5.
TEST_F(DrawContextTest, GlobalAlphaScalesColours) {
    {
        CDrawContext context(cairo.get());
        context.setGlobalAlpha(0.5f);
        context.setFillColor({255, 255, 255, 255});
        context.drawRect({0, 0, 4, 4}, DrawStyle::filled);
        context.saveState();
        context.setGlobalAlpha(1);
        context.restoreState();
        EXPECT_EQ(context.globalAlpha(), 0.5f) << "restored with the state";
    }
    EXPECT_TRUE(at(1, 1).near(Pixel{128, 128, 128, 255})) << at(1, 1);
}

// Family names are matched regardless of case, and an unknown family answers false.
TEST(Fonts, FamilyInstalledAsksWithoutSubstitution) {
    EXPECT_TRUE(FontCache::familyInstalled("Liberation Sans"));
    EXPECT_TRUE(FontCache::familyInstalled("liberation sans")) << "family names ignore case";
    EXPECT_FALSE(FontCache::familyInstalled("No Such Family 4711"));
}

// Arial is measured exactly like Liberation Sans, double the size gives about double the width,
// and bold is wider. Fonts are cached by family, style and size, but underline shares the normal
// face. Each CFont made with new is released with dropReference at the end.
TEST(Fonts, ArialIsServedMetricCompatibleAndCachedPerFamilyStyleAndSize) {
    auto* arial = new CFont("Arial", 12);
    auto* liberation = new CFont("Liberation Sans", 12);
    auto* bigger = new CFont("Arial", 24);
    auto* bold = new CFont("Arial", 12, kFontBold);
    EXPECT_DOUBLE_EQ(arial->stringWidth("Tarsk 2.0"), liberation->stringWidth("Tarsk 2.0"));
    EXPECT_NEAR(bigger->stringWidth("Tarsk"), 2 * arial->stringWidth("Tarsk"), 0.5);
    EXPECT_GT(bold->stringWidth("Tarsk"), arial->stringWidth("Tarsk"));
    EXPECT_EQ(&arial->cached(), &FontCache::lookup("Arial", kFontNormal, 12));
    EXPECT_EQ(&arial->cached(), &FontCache::lookup("Arial", kFontUnderline, 12))
        << "underline is drawn, not a face of its own";
    EXPECT_NE(&arial->cached(), &bold->cached());
    const double width = arial->stringWidth("Tarsk");
    EXPECT_GT(arial->stringWidth("Caf\xE9"), 0) << "a Latin-1 name is measured";
    EXPECT_EQ(arial->stringWidth("Tarsk"), width) << "and leaves the cached font working";
    EXPECT_GT(arial->ascent(), 0);
    EXPECT_GT(arial->descent(), 0);
    for (CFont* f : {arial, liberation, bigger, bold})
        f->dropReference();
}

// The bounds allow one pixel of slack around where the advance should lie: from 0 for left, ending
// at 39 for right, and around (40 - width) / 2 for centre.
TEST_F(DrawContextTest, TextIsAlignedInsideItsRect) {
    auto* font = new CFont("Arial", 12);
    const double width = font->stringWidth("Ab");
    ASSERT_GT(width, 5);
    const struct {
        TextAlign align;
        int firstColumnMin;
        int lastColumnMax;
    } cases[] = {
        {TextAlign::left, 0, int(width) + 1},
        {TextAlign::right, 39 - int(width) - 1, 39},
        {TextAlign::center, int((40 - width) / 2) - 1, int((40 + width) / 2) + 1},
    };
    for (const auto& c : cases) {
        SetUp();
        {
            CDrawContext context(cairo.get());
            context.setFont(font);
            context.setFontColor({255, 255, 255, 255});
            context.drawString("Ab", {0, 0, 40, 20}, c.align);
        }
        // first starts at 40 and last at -1, so if nothing is drawn, last is below first and the
        // final check fails.
        int first = 40, last = -1;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (at(x, y) != Pixel{0, 0, 0, 255}) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        EXPECT_GE(first, c.firstColumnMin) << int(c.align);
        EXPECT_LE(last, c.lastColumnMax) << int(c.align);
        EXPECT_GT(last, first);
    }
    font->dropReference();
}

} // namespace
} // namespace KYTGUI::Test
