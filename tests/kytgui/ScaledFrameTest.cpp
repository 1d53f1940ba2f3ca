// A frame on a screen that doubles the interface: the image in device pixels, bitmaps scaled
// smoothly without the neighbouring frame of a strip, clicks mapped from device pixels.
#include "kytgui/CBitmap.h"
#include "kytgui/COnOffButton.h"
#include "kytgui/Shared.h"
#include "kytgui/platform/PlatformWindowFactory.h"
#include "tests/kytgui/Pixels.h"
#include "tests/kytgui/TestViews.h"

namespace KYTGUI::Test {
namespace {

class ScaledFrame : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame({0, 0, 200, 100}, nullptr, &editor, offscreenWindowFactory(2));
    }
    void TearDown() override { frame->closeFrame(); }
    OffscreenWindow& window() const {
        return *static_cast<OffscreenWindow*>(frame->platformWindow());
    }
    Pixel at(int x, int y) const { return pixelAt(window().backingImage(), x, y); }
    static Shared<CBitmap> bitmap(const char* name) {
        return Shared<CBitmap>::adopt(new CBitmap(ResourceRef(name)));
    }

    Log log;
    RecordingEditor editor{log};
    CFrame* frame = nullptr;
};

TEST_F(ScaledFrame, PaintsTwiceAsManyPixelsEachWay) {
    EXPECT_EQ(frame->scaleFactor(), 2);
    EXPECT_EQ(cairo_image_surface_get_width(window().backingImage()), 400);
    EXPECT_EQ(cairo_image_surface_get_height(window().backingImage()), 200);
    frame->setBackgroundColor({0, 0, 0, 255});
    auto* square = new CViewContainer({10, 10, 20, 20});
    square->setBackgroundColor({255, 255, 255, 255});
    frame->addChild(square);
    frame->idleFrame();
    EXPECT_EQ(window().lastPaintedArea(), (ViewRect{0, 0, 400, 200}));
    const Pixel white{255, 255, 255, 255};
    const Pixel black{0, 0, 0, 255};
    EXPECT_EQ(at(20, 20), white);
    EXPECT_EQ(at(39, 39), white);
    EXPECT_EQ(at(19, 19), black);
    EXPECT_EQ(at(40, 40), black);
}

// Pixel doubling would repeat each level of the ramp (8 apart) over two device pixels.
TEST_F(ScaledFrame, BitmapsAreScaledSmoothly) {
    auto ramp = bitmap("ramp.png");
    ASSERT_EQ(ramp->width(), 32);
    auto* view = new CView({0, 0, 32, 2});
    view->setBackgroundBitmap(ramp.get());
    frame->addChild(view);
    frame->idleFrame();
    for (int x = 1; x < 64; ++x) {
        const int step = at(x, 1).green - at(x - 1, 1).green;
        EXPECT_TRUE(step > 0 && step <= 5)
            << "device pixels " << x - 1 << " to " << x << ": " << at(x - 1, 1) << " " << at(x, 1);
    }
}

// Each half of a red-over-blue strip, at its edges too: no blue in the red frame, no red in
// the blue one, and no transparency fringe where sampling reaches past the image's border.
TEST_F(ScaledFrame, StripFramesDoNotBleedIntoEachOther) {
    frame->setBackgroundColor({0, 255, 0, 255});
    auto strip = bitmap("red-blue.png");
    ASSERT_EQ(strip->height(), 8);
    auto* off = new COnOffButton({10, 10, 14, 14}, nullptr, 1, strip.get());
    auto* on = new COnOffButton({20, 10, 24, 14}, nullptr, 2, strip.get());
    on->assignValue(1);
    frame->addChild(off);
    frame->addChild(on);
    frame->idleFrame();
    const struct {
        int left;
        Pixel colour;
    } frames[] = {{20, {255, 0, 0, 255}}, {40, {0, 0, 255, 255}}};
    for (const auto& f : frames) {
        for (int y = 20; y < 28; ++y) {
            for (int x = f.left; x < f.left + 8; ++x)
                ASSERT_EQ(at(x, y), f.colour) << "device pixel " << x << "," << y;
        }
    }
}

TEST_F(ScaledFrame, DevicePixelEventsReachTheViewAtTheirLogicalPoint) {
    frame->addChild(new ProbeView(log, "left", ViewRect{0, 0, 50, 50}));
    frame->addChild(new ProbeView(log, "right", ViewRect{50, 0, 100, 50}));
    window().mouseDownAt(120, 20, kLeftButton); // (60, 10): on the right view, not past it
    window().mouseMovedAt(91, 31, kLeftButton);
    window().mouseUpAt(91, 31, kLeftButton);
    EXPECT_EQ(log, (Log{"right down 60,10", "right moved 45.5,15.5", "right up 45.5,15.5"}));
}

} // namespace
} // namespace KYTGUI::Test
