// The bass editor's own controls, each alone on an offscreen frame: the bitmap region, the
// handle-only slider and its mouse area, the display that asks the effect for its text.
#include "bass-editor/CBitmapView.h"
#include "bass-editor/CFxParamDisplay.h"
#include "bass-editor/CTransparentHorizontalSlider.h"
#include "protocol/AudioEffectX.h"
#include "kytgui/CFrame.h"
#include "kytgui/platform/PlatformWindowFactory.h"
#include "kytgui/platform/offscreen/OffscreenWindow.h"
#include "tests/kytgui/Pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using KYTGUI::CBitmap;
using KYTGUI::CFrame;
using KYTGUI::Shared;
using KYTGUI::ViewPoint;
using KYTGUI::ViewRect;
using KYTGUI::Test::Pixel;
using KYTGUI::Test::pixelAt;

// The bass's pictures are "DATA" resources.
Shared<CBitmap> bassPicture(const char* name) {
    // The resource type is set before each bitmap is built from its name.
    KYTGUI::setBitmapResourceType("DATA");
    return Shared<CBitmap>::adopt(new CBitmap(name));
}

class OffscreenFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops a test before it runs if either picture failed to load.
        ASSERT_FALSE(background->isEmpty());
        ASSERT_FALSE(pickup->isEmpty());
    }
    ~OffscreenFrame() override { frame->closeFrame(); }

    // The offscreen window's backing image is what the assertions read pixels from.
    cairo_surface_t* screen() const { return frame->platformWindow()->backingImage(); }
    // An idle pass of the frame performs the pending drawing.
    void draw() { frame->idleFrame(); }

    CFrame* frame = new CFrame({0, 0, 413, 256}, nullptr, nullptr, KYTGUI::createPlatformWindow);
    const Shared<CBitmap> background = bassPicture("bmp00229.bmp");
    const Shared<CBitmap> pickup = bassPicture("bmp00231.png");
};

bool sameColour(const Pixel& a, const Pixel& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST_F(OffscreenFrame, BitmapViewShowsTheRegionAtItsOffset) {
    // The view spans (20, 30) to (120, 80) and shows the background from offset (200, 150). Screen
    // pixel (x, y) shows (x - 20 + 200, y - 30 + 150), so (20, 30) shows (200, 150).
    frame->addChild(new Ostrelsx::CBitmapView({20, 30, 120, 80}, background.get(), {200, 150}));
    draw();
    // Samples every 7th row and 9th column of the view.
    for (int y = 30; y < 80; y += 7) {
        for (int x = 20; x < 120; x += 9)
            ASSERT_TRUE(sameColour(pixelAt(screen(), x, y),
                                   pixelAt(background->image(), x - 20 + 200, y - 30 + 150)))
                << x << "," << y;
    }
    EXPECT_EQ(pixelAt(screen(), 19, 30), (Pixel{0, 0, 0, 255})); // nothing outside it
}

// Records the presses that reach it.
class PressRecorder : public KYTGUI::CView {
public:
    using CView::CView;
    // Counts the press and reports it handled without tracking the drag.
    std::int32_t handleMouseDown(ViewPoint, KYTGUI::ButtonState) override {
        ++presses;
        return KYTGUI::kMouseHandledDontTrack;
    }
    int presses = 0;
};

TEST_F(OffscreenFrame, SliderDrawsOnlyItsHandleAndLetsOtherPressesThrough) {
    frame->setBackgroundColor({200, 0, 0, 255});
    // Added first, covering the whole frame, so the slider added next lies on top of it.
    auto* below = new PressRecorder({0, 0, 413, 256});
    frame->addChild(below);
    auto* slider = new Ostrelsx::CTransparentHorizontalSlider({100, 35, 280, 146}, nullptr, 1, 100,
                                                              227, pickup.get(), {0, 0},
                                                              KYTGUI::kSliderMinimumLeft);
    frame->addChild(slider);
    slider->assignValue(0.5f);
    EXPECT_TRUE(slider->isHorizontal());

    // Before its first drawing the whole view answers.
    frame->onMouseDown({270, 140}, KYTGUI::kLeftButton);
    frame->onMouseUp({270, 140}, 0);
    EXPECT_EQ(below->presses, 0);
    EXPECT_EQ(slider->currentValue(), 1.0f); // the press dragged it to the right end

    slider->assignValue(0.5f);
    draw();
    // The mouse area shrinks to the 53-pixel-wide handle (216 - 163). Its left edge 163 is 100
    // plus 63: half of 127, which is the view's 180 less 53, with the fraction dropped.
    EXPECT_EQ(slider->mouseArea(), (ViewRect{163, 35, 216, 146}));
    // Beside the handle the frame's red shows: the slider paints nothing there.
    EXPECT_EQ(pixelAt(screen(), 101, 40), (Pixel{200, 0, 0, 255}));
    EXPECT_EQ(pixelAt(screen(), 279, 140), (Pixel{200, 0, 0, 255}));
    // The same point now lies outside the handle, so the press reaches the recorder and the value
    // stays at 0.5.
    frame->onMouseDown({270, 140}, KYTGUI::kLeftButton);
    frame->onMouseUp({270, 140}, 0);
    EXPECT_EQ(below->presses, 1);
    EXPECT_EQ(slider->currentValue(), 0.5f);
}

// An effect whose value text and parser the test sets.
class TextEffect : public AudioEffectX {
public:
    TextEffect() : AudioEffectX(nullptr, 1, 3) {}
    void renderReplacing(float**, float**, std::int32_t) noexcept override {}
    float readParameter(std::int32_t) noexcept override { return value; }
    void copyParameterValueText(std::int32_t index, char* text) noexcept override {
        // The text is the index, a colon and valueText, for example "2:1234567890" for index 2.
        std::strcpy(text, (std::to_string(index) + ":" + valueText).c_str());
    }
    bool parseParameterText(std::int32_t, char* text) noexcept override {
        // Records every text handed over for parsing; the display test expects none.
        parsed.emplace_back(text);
        value = 0.25f;
        return true;
    }

    std::string valueText = "1234567890";
    float value = 0;
    std::vector<std::string> parsed;
};

TEST_F(OffscreenFrame, DisplayShowsTheEffectsTextAtEveryDrawing) {
    TextEffect effect;
    // Tag 2 shows as the "2:" prefix, and 6 limits the text to six characters.
    auto* display = new Ostrelsx::CFxParamDisplay({80, 192, 105, 202}, nullptr, 2, background.get(),
                                                  {80, 192}, &effect, 6);
    frame->addChild(display);
    draw();
    EXPECT_EQ(display->text(), "2:1234"); // cut to six characters
    effect.valueText = "x";
    // Marks the display for redrawing so the next idle pass asks the effect again.
    display->markDirty();
    draw();
    EXPECT_EQ(display->text(), "2:x");
    // Drawing only reads text from the effect and never hands it any text to parse.
    EXPECT_TRUE(effect.parsed.empty());
}

} // namespace
