// Sliders and vertical switches: handle travel, drags, fine adjustment, wheel, drawn styles.
#include "kytgui/CSlider.h"
#include "kytgui/CVerticalSwitch.h"
#include "tests/kytgui/ControlFixture.h"

namespace KYTGUI::Test {
namespace {

// A 100 x 10 slider at (10, 10) with the 6 x 4 handle: a travel of 94 pixels.
class Slider : public ControlTest {
protected:
    // The base setup runs first because add() puts the slider into the fixture's frame; the slider
    // gets tag 7 and the fixture's listener.
    void SetUp() override {
        ControlTest::SetUp();
        slider = add(new CSlider({10, 10, 110, 20}, &listener, 7, handle.get()));
    }
    // The left edge of the blue handle in row 11, or -1.
    int handleX() {
        // Repaints first so the backing image shows the value that was just assigned.
        frame->idleFrame();
        // Scans the frame's whole 200-pixel width from the left, so the first blue pixel found is
        // the handle's left edge as long as nothing blue lies before it.
        for (int x = 0; x < 200; ++x) {
            if (pixelAt(window().backingImage(), x, 11) == kBlue)
                return x;
        }
        return -1;
    }
    Shared<CBitmap> handle = loadBitmap("handle.png");
    CSlider* slider = nullptr;
};

TEST_F(Slider, HandleTravelsBetweenItsPositions) {
    // The slider is 100 pixels wide and the handle 6, which leaves 94 pixels for the handle's left
    // edge to move over.
    EXPECT_EQ(slider->handleRange(), 94);
    EXPECT_EQ(slider->minimumPosition(), 0);
    EXPECT_EQ(slider->maximumPosition(), 100);
    const struct {
        std::uint32_t style;
        float value;
        int x;
    } cases[] = {
        {kSliderHorizontal | kSliderMinimumLeft, 0, 10},
        {kSliderHorizontal | kSliderMinimumLeft, 0.5f, 57},
        {kSliderHorizontal | kSliderMinimumLeft, 1, 104},
        {kSliderHorizontal | kSliderMinimumRight, 0, 104},
        {kSliderHorizontal | kSliderMinimumRight, 0.25f, 80}, // 10 + floor(0.75 * 94)
    };
    // For the second case, 10 + 0.5 × 94 = 57. With the minimum on the right the value is mirrored
    // first, so 0.25 lands at 10 + floor(0.75 × 94) = 10 + floor(70.5) = 80.
    for (const auto& c : cases) {
        slider->setStyle(c.style);
        slider->assignValue(c.value);
        EXPECT_EQ(handleX(), c.x) << c.style << " " << c.value;
    }
    // Another offset narrows the travel at both ends.
    slider->setStyle(kSliderHorizontal | kSliderMinimumLeft);
    // An offset of 5 takes 5 pixels off each end: 100 − 6 − 2 × 5 = 84. At value 1 the handle's
    // left edge is 10 + 5 + 84 = 99, and the offset's 1 puts its top at 11.
    slider->setHandleOffset({5, 1});
    EXPECT_EQ(slider->handleRange(), 84);
    slider->assignValue(1);
    EXPECT_EQ(slider->handleRect(), (ViewRect{99, 11, 105, 15}));
}

TEST_F(Slider, VerticalHandleRisesWithTheValue) {
    auto* vertical = add(new CSlider({150, 0, 160, 100}, &listener, 8, handle.get(), nullptr, {},
                                     kSliderVertical | kSliderMinimumBottom));
    // The 100-pixel height less the handle's 4 gives 96. With the minimum at the bottom, value 0
    // puts the top at 96 and value 1 puts it at 0.
    EXPECT_EQ(vertical->handleRange(), 96);
    const struct {
        float value;
        double top;
    } cases[] = {{0, 96}, {0.5f, 48}, {1, 0}};
    for (const auto& c : cases) {
        vertical->assignValue(c.value);
        EXPECT_EQ(vertical->handleRect().top, c.top) << c.value;
    }
    vertical->assignValue(0);
    // The press at y 98 lands on the handle, which covers rows 96..100 at value 0. Moving up 49
    // pixels gives 49 / 96 ≈ 0.51, which is inside the tolerance.
    drag({155, 98}, {{155, 49}});
    EXPECT_NEAR(vertical->currentValue(), 0.5f, 0.011f) << "dragged up by half the travel";
}

TEST_F(Slider, ClicksAndDragsMoveTheHandleUnderThePointer) {
    const struct {
        const char* what;
        bool freeClick;
        ButtonState modifiers;
        ViewPoint press;
        ViewPoint to;
        std::int32_t answer;
        float end; // from 0.5
    } cases[] = {
        // Free click: the handle's centre (one pixel off) follows the pointer.
        {"free click", true, 0, {60, 12}, {60, 12}, kMouseHandled, 48.0f / 94},
        {"free drag", true, 0, {60, 12}, {106, 12}, kMouseHandled, 94.0f / 94},
        // Otherwise only the handle (57..63) can be grabbed, keeping the distance to its edge.
        {"grab", false, 0, {59, 12}, {106, 12}, kMouseHandled, 1},
        {"grab and hold", false, 0, {59, 12}, {59, 12}, kMouseHandled, 0.5f},
        {"miss", false, 0, {30, 12}, {30, 12}, kMouseNotHandled, 0.5f},
        // Fine: the press changes nothing, then a tenth of the movement counts.
        {"fine",
         true,
         kShift,
         {60, 12},
         {160, 12},
         kMouseHandled,
         0.5f + (148.0f / 94 - 0.5f) / 10},
        {"reset", true, kControl, {60, 12}, {90, 12}, kMouseHandledDontTrack, 0.5f},
    };
    // Traced from the cases, a free click sets the value to (x − 12) / 94, so x 60 gives 48 / 94
    // and x 106 gives 94 / 94. A grab at 59 starts 2 pixels in from the handle's left edge at 57,
    // so dropping at 106 puts that edge at 104, which is value 1.
    for (const auto& c : cases) {
        slider->setFreeClick(c.freeClick);
        // The reset case starts at 0.9 so that a return to 0.5 shows as a change; every other case
        // starts from 0.5.
        slider->assignValue(c.modifiers & kControl ? 0.9f : 0.5f);
        EXPECT_EQ(frame->onMouseDown(c.press, kLeftButton | c.modifiers), c.answer) << c.what;
        // With Shift the press alone must leave the value where it was; only the movement that
        // follows counts.
        if (c.modifiers & kShift) {
            EXPECT_EQ(slider->currentValue(), 0.5f) << c.what;
        }
        frame->onMouseMoved(c.to, kLeftButton | c.modifiers);
        frame->onMouseUp(c.to, kLeftButton | c.modifiers);
        // In the fine case, moving the pointer to 160 would set 148 / 94 without Shift; only a
        // tenth of the way from 0.5 towards that is applied.
        EXPECT_NEAR(slider->currentValue(), c.end, 1e-5) << c.what;
    }
}

TEST_F(Slider, WheelFollowsTheDirectionOfTheSlider) {
    const struct {
        std::uint32_t style;
        float end; // one notch up from 0.5
    } cases[] = {
        {kSliderHorizontal | kSliderMinimumLeft, 0.6f},
        {kSliderHorizontal | kSliderMinimumRight, 0.4f},
        {kSliderVertical | kSliderMinimumBottom, 0.6f},
        {kSliderVertical | kSliderMinimumTop, 0.4f},
    };
    // One notch of distance 1 at (50, 15), which is inside the slider, moves the value by 0.1. It
    // goes up when the minimum is on the left or at the bottom, and down when it is on the right
    // or at the top.
    for (const auto& c : cases) {
        slider->setStyle(c.style);
        slider->assignValue(0.5f);
        EXPECT_TRUE(frame->onWheel({50, 15}, 1, 0));
        EXPECT_NEAR(slider->currentValue(), c.end, 1e-5) << c.style;
    }
    // The loop leaves the vertical, minimum-at-top style set; Shift with the left key then takes a
    // step of 0.01 down.
    frame->setFocusView(slider);
    slider->assignValue(0.5f);
    EXPECT_EQ(key(VirtualKey::left, kKeyShift), kKeyHandled);
    EXPECT_NEAR(slider->currentValue(), 0.49f, 1e-5);
}

TEST_F(Slider, HandleIsDrawnWithItsAlphaOnlyWhenTransparent) {
    frame->setBackgroundColor({255, 0, 0, 255});
    slider->assignValue(0); // handle at 10..16: its column 15 is transparent
    // Drawn with its alpha, the handle's transparent column lets the red frame background through.
    EXPECT_EQ(pixel(15, 11), (Pixel{255, 0, 0, 255}));
    slider->setTransparentHandle(false);
    // Once the handle is drawn without alpha, the same column comes out black, while column 14
    // keeps the handle's blue.
    EXPECT_EQ(pixel(15, 11), kBlack);
    EXPECT_EQ(pixel(14, 11), kBlue);
}

TEST_F(Slider, DrawnStylesShowTheValueAsABar) {
    slider->setHandleBitmap(nullptr); // travel 100: value v ends the bar at 10 + 100 v
    slider->setBackColor({0, 0, 255, 255});
    slider->setValueColor({255, 255, 255, 255});
    slider->setFrameColor({0, 255, 0, 255});
    const struct {
        std::uint32_t drawStyle;
        float value;
        int x;
        Pixel expected;
    } cases[] = {
        {kSliderDrawBack | kSliderDrawValue, 0.5f, 30, kWhite},
        {kSliderDrawBack | kSliderDrawValue, 0.5f, 80, kBlue},
        {kSliderDrawBack | kSliderDrawValue | kSliderDrawValueFromCenter, 0.25f, 50, kWhite},
        {kSliderDrawBack | kSliderDrawValue | kSliderDrawValueFromCenter, 0.25f, 30, kBlue},
        {kSliderDrawBack | kSliderDrawValue | kSliderDrawValueInverted, 0.75f, 100, kWhite},
        {kSliderDrawBack | kSliderDrawValue | kSliderDrawValueInverted, 0.75f, 70, kBlue},
        {kSliderDrawBack | kSliderDrawFrame, 0.5f, 10, {0, 255, 0, 255}},
        {kSliderDrawBack | kSliderDrawFrame, 0.5f, 11, kBlue},
    };
    // Row 15 lies inside the slider's 10..20 height. At 0.5 the bar ends at 60, so x 30 shows the
    // value colour and x 80 the back colour. Drawn from the centre, 0.25 spans 35..60, which
    // covers 50 but not 30. Inverted, 0.75 covers 100 but not 70. The frame colour shows only on
    // the edge column 10, and column 11 shows the back colour again.
    for (const auto& c : cases) {
        slider->setDrawStyle(c.drawStyle);
        slider->assignValue(c.value);
        EXPECT_EQ(pixel(c.x, 15), c.expected) << c.drawStyle << " " << c.value << " at " << c.x;
    }
}

// The first switch is 20 pixels high and the second 30. Traced from the cases, each position owns
// a band of 10 pixels from the view's top, and a click on the bottom edge (dy 20 or 30) still
// counts as the last position.
TEST_F(ControlTest, VerticalSwitchMapsBandsOfTheFrameHeightOntoPositions) {
    auto strip = loadBitmap("frames30.png");
    // Two positions in a 20-pixel frame: the upper 10 pixels are 0, the lower 10 are 1.
    auto* two = add(new CVerticalSwitch({10, 10, 18, 30}, &listener, 7, 2, 20, 2, strip.get()));
    auto* three = add(new CVerticalSwitch({30, 10, 38, 40}, &listener, 8, 3, 30, 3, strip.get()));
    const struct {
        CVerticalSwitch* view;
        double dy;
        float value;
    } cases[] = {
        {two, 0, 0},   {two, 9.5, 0},     {two, 10, 1},   {two, 19, 1},   {two, 20, 1},
        {three, 9, 0}, {three, 10, 0.5f}, {three, 25, 1}, {three, 30, 1},
    };
    for (const auto& c : cases) {
        // Each case first sets a value other than the expected one, so an unchanged value would
        // fail. The two-position switch gets the opposite position, and the three-position switch
        // gets 0.25, which is no position at all.
        c.view->assignValue(c.view == two ? 1 - c.value : 0.25f);
        const ViewRect r = c.view->viewRect();
        click({r.left + 2, r.top + c.dy});
        EXPECT_EQ(c.view->currentValue(), c.value) << c.view->tag() << " at " << c.dy;
    }
    // The log is cleared so that only the drag's reports are checked.
    log.clear();
    two->assignValue(0);
    // The press at dy 2 keeps value 0, so no change is reported. The move to dy 15 reaches the
    // second band and produces the single valueChanged between the edit and host calls.
    drag({12, 12}, {{12, 25}});
    EXPECT_EQ(reports(),
              (Log{"editBegins", "hostBegin 7", "valueChanged 7 1", "hostEnd 7", "editEnds"}));
}

TEST_F(ControlTest, VerticalSwitchShowsTheFrameOfItsPositionRoundedHalfUp) {
    auto strip = loadBitmap("frames30.png");
    auto* view = add(new CVerticalSwitch({10, 10, 18, 20}, &listener, 7, strip.get()));
    view->setPositionCount(3);
    const struct {
        float value;
        int frame;
    } cases[] = {{0, 0}, {0.2f, 0}, {0.25f, 1}, {0.5f, 1}, {0.75f, 2}, {1, 2}};
    // With 3 positions the value is scaled by 2 and rounded half up: 0.2 gives 0.4 and frame 0,
    // 0.25 gives 0.5 and frame 1, and 0.75 gives 1.5 and frame 2.
    for (const auto& c : cases) {
        view->assignValue(c.value);
        EXPECT_EQ(stripFrameOf(pixel(12, 12)), c.frame) << c.value;
    }
    EXPECT_EQ(view->frameCount(), 30) << "frames of the view's height";
}

} // namespace
} // namespace KYTGUI::Test
