// Knobs: film-strip frames, drawn handles, circular and linear drags, wheel, keys, reset.
#include "kytgui/CAnimKnob.h"
#include "tests/kytgui/ControlFixture.h"

#include <cmath>
#include <numbers>

namespace KYTGUI::Test {
namespace {

// A 40 x 40 knob at the frame's origin: centre (20, 20), radius 17 with the default inset.
class Knob : public ControlTest {
protected:
    // The knob has tag 7, which the report lines below carry.
    void SetUp() override {
        ControlTest::SetUp();
        knob = add(new CKnob({0, 0, 40, 40}, &listener, 7));
    }
    // Gives the point on the radius-17 circle at an angle measured clockwise from the right, since
    // y grows downwards; for example 270 gives (20, 3).
    static ViewPoint at(double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return {20 + 17 * std::cos(a), 20 + 17 * std::sin(a)};
    }
    CKnob* knob = nullptr;
};

// The arc runs 270 degrees clockwise from 135 (the minimum) through 270 (the middle) to 45 (the
// maximum). 0 degrees lies 225 degrees along it, 225 / 270 = 5/6, and 180 lies 45 along it, giving
// 1/6. In the gap around the bottom, 60 is nearer 45 and so gives the maximum, while 120 is nearer
// 135 and gives the minimum.
TEST_F(Knob, PointsMapOntoTheArcAndTheGapGivesTheNearerEnd) {
    const struct {
        double degrees; // clockwise from the right, y downwards
        float value;
    } cases[] = {
        {135, 0},
        {270, 0.5f},
        {45, 1},
        {0, 5.0f / 6},
        {180, 1.0f / 6},
        // In the gap: right of the bottom the maximum, left of it the minimum.
        {60, 1},
        {120, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(knob->valueFromPoint(at(c.degrees)), c.value, 1e-5) << c.degrees;
    // At 0.5 the handle is straight up, 17 pixels from the centre.
    const ViewPoint top = knob->handlePoint(0.5f);
    EXPECT_EQ(top, (ViewPoint{20, 3}));
}

// Once a drag reaches an end through the gap, the value stays there, even at 180, which would
// otherwise give 1/6. Coming back out of the gap on the same side resumes following, as at 0
// giving 5/6. A press with no moves leaves the value alone.
TEST_F(Knob, CircularDragFollowsThePointerButNeverCrossesTheGap) {
    const struct {
        const char* what;
        float start;
        ViewPoint press;
        std::initializer_list<ViewPoint> moves;
        float end;
    } cases[] = {
        {"follows", 0.6f, at(270), {at(0)}, 5.0f / 6},
        {"stays at the maximum through the gap", 0.8f, at(0), {at(45), at(120), at(180)}, 1},
        {"and leaves it on the way back", 0.8f, at(0), {at(45), at(120), at(0)}, 5.0f / 6},
        {"stays at the minimum through the gap", 0.2f, at(180), {at(135), at(60), at(0)}, 0},
        {"a press far from the value keeps it", 0, at(0), {}, 0},
    };
    for (const auto& c : cases) {
        knob->assignValue(c.start);
        drag(c.press, c.moves);
        EXPECT_NEAR(knob->currentValue(), c.end, 1e-5) << c.what;
    }
}

// In knob mode 2 the full range takes 200 pixels up, and Shift makes it 300, so 200 pixels give
// 2/3. Right and up movement add up: 100 right plus 100 up gives 1. Going down clamps at 0. Alt
// swaps the modes: in mode 0 the 50 pixels up to y -20 give 0.25, while in mode 2 the point
// straight above the centre gives 0.5.
TEST_F(Knob, LinearDragCoversTheRangeIn200PixelsOrTheZoomedDistanceWithShift) {
    const struct {
        std::int32_t knobMode;
        ButtonState modifiers;
        ViewPoint to; // from (20, 30), below the centre
        float end;
    } cases[] = {
        {2, 0, {20, -170}, 1},             // 200 pixels up
        {2, kShift, {20, -170}, 2.0f / 3}, // zoom factor 1.5
        {2, 0, {120, -70}, 1},             // right counts like up
        {2, 0, {20, 230}, 0},              // down, clamped
        {0, kAlt, {20, -20}, 0.25f},       // Alt makes circular knobs linear
        {2, kAlt, {20, -20}, 0.5f},        // and linear ones circular: the top
        {0, 0, {20, -20}, 0.5f},
    };
    for (const auto& c : cases) {
        editor.knobMode = c.knobMode;
        knob->assignValue(0);
        drag({20, 30}, {c.to}, kLeftButton | c.modifiers);
        EXPECT_NEAR(knob->currentValue(), c.end, 1e-5) << c.knobMode << " " << c.modifiers;
    }
}

// Each change of Shift restarts the drag from the current value and point. 100 of 200 pixels give
// 0.5; then 60 of 300 pixels add 0.2 to make 0.7; then, without Shift, 20 of 200 pixels add 0.1 to
// make 0.8.
TEST_F(Knob, ShiftPressedMidDragRestartsWithoutAJump) {
    editor.knobMode = 2;
    frame->onMouseDown({20, 30}, kLeftButton);
    frame->onMouseMoved({20, -70}, kLeftButton); // 100 pixels: 0.5
    EXPECT_NEAR(knob->currentValue(), 0.5f, 1e-5);
    frame->onMouseMoved({20, -70}, kLeftButton | kShift);
    EXPECT_NEAR(knob->currentValue(), 0.5f, 1e-5) << "pressing Shift does not move it";
    frame->onMouseMoved({20, -130}, kLeftButton | kShift); // 60 of 300 pixels
    EXPECT_NEAR(knob->currentValue(), 0.7f, 1e-5);
    frame->onMouseMoved({20, -130}, kLeftButton);
    frame->onMouseMoved({20, -150}, kLeftButton); // 20 of 200 pixels again
    EXPECT_NEAR(knob->currentValue(), 0.8f, 1e-5);
    frame->onMouseUp({20, -150}, kLeftButton);
}

// The first move, 20 pixels up, gives 0.1. The repeated move to the same point reports nothing
// more, and the whole drag is a single begin/end pair.
TEST_F(Knob, ADragIsOneEditForTheHost) {
    editor.knobMode = 2;
    knob->assignValue(0);
    drag({20, 30}, {{20, 10}, {20, 10}});
    EXPECT_EQ(reports(),
              (Log{"editBegins", "hostBegin 7", "valueChanged 7 0.1", "hostEnd 7", "editEnds"}));
}

// A Control-click asks the listener, then resets inside an edit nested within another edit, and
// answers kMouseHandledDontTrack, so a later move does not change the value. A plain right-click
// is not handled at all.
TEST_F(Knob, ControlClickResetsAndDoesNotTrack) {
    knob->assignValue(0.9f);
    EXPECT_EQ(frame->onMouseDown(at(0), kLeftButton | kControl), kMouseHandledDontTrack);
    EXPECT_EQ(knob->currentValue(), 0.5f);
    frame->onMouseMoved(at(180), kLeftButton);
    EXPECT_EQ(knob->currentValue(), 0.5f);
    const Log expected{
        "clickedWithModifiers", "editBegins", "hostBegin 7", "editBegins", "hostBegin 7",
        "valueChanged 7 0.5",   "hostEnd 7",  "editEnds",    "hostEnd 7",  "editEnds"};
    EXPECT_EQ(reports(), expected);
    log.clear();
    EXPECT_EQ(frame->onMouseDown(at(0), kRightButton), kMouseNotHandled);
    EXPECT_TRUE(reports().empty());
}

TEST_F(Knob, WheelAndArrowKeysStepByTheWheelIncrement) {
    const struct {
        const char* what;
        float start;
        float wheel; // notches, or 0 for a key
        VirtualKey key;
        bool fine;
        float end;
    } cases[] = {
        {"wheel up", 0.5f, 1, VirtualKey::none, false, 0.6f},
        {"wheel down, fine", 0.5f, -2, VirtualKey::none, true, 0.48f},
        {"right", 0.5f, 0, VirtualKey::right, false, 0.6f},
        {"up, fine", 0.5f, 0, VirtualKey::up, true, 0.51f},
        {"left", 0.5f, 0, VirtualKey::left, false, 0.4f},
        {"down", 0.5f, 0, VirtualKey::down, false, 0.4f},
        {"wheel at the end", 1, 1, VirtualKey::none, false, 1},
    };
    // The knob takes the focus so that the keys reach it.
    frame->setFocusView(knob);
    for (const auto& c : cases) {
        knob->assignValue(c.start);
        log.clear();
        if (c.wheel != 0)
            EXPECT_TRUE(frame->onWheel({20, 20}, c.wheel, c.fine ? kShift : 0)) << c.what;
        else
            EXPECT_EQ(key(c.key, c.fine ? kKeyShift : 0), kKeyHandled) << c.what;
        EXPECT_NEAR(knob->currentValue(), c.end, 1e-5) << c.what;
        EXPECT_EQ(reports().size(), c.start == c.end ? 0u : 5u) << c.what;
    }
    // A plain character key is not used by the knob.
    EXPECT_EQ(key(VirtualKey::none, 0, 'a'), kKeyNotHandled);
}

// At 0.5 the handle line runs straight up from the centre, with its shadow offset one pixel left
// and one down; (22, 8) stays black because the line is narrow. kKnobCircle draws a dot at (20, 3)
// instead and no line.
TEST_F(Knob, DrawsALineWithItsShadowOrADot) {
    // 41 x 41: centre pixel (20, 20), handle radius 17.
    knob->setViewRect({0, 0, 41, 41});
    knob->setHandleColor({255, 255, 255, 255});
    knob->setHandleShadowColor({0, 255, 0, 255});
    const struct {
        std::uint32_t style;
        float value;
        int x, y;
        Pixel expected;
    } cases[] = {
        {0, 0.5f, 20, 8, kWhite},           // straight up from the centre
        {0, 0.5f, 19, 9, {0, 255, 0, 255}}, // its shadow, one left and one down
        {0, 0.5f, 22, 8, kBlack},
        {kKnobCircle, 0.5f, 20, 3, kWhite},  // the dot at the handle point
        {kKnobCircle, 0.5f, 20, 10, kBlack}, // and no line
    };
    for (const auto& c : cases) {
        knob->setDrawStyle(c.style);
        knob->assignValue(c.value);
        EXPECT_EQ(pixel(c.x, c.y), c.expected) << c.style << " at " << c.x << "," << c.y;
    }
}

// The handle is black, so only the red corona can light a pixel. At 0.25 the corona covers
// 135..202.5 degrees, which takes in the left point (180) but not the top. At 1 it reaches the
// right point. With the inverted style it runs from the value to the maximum. With the from-centre
// style it runs from the top back to 202.5, and (10, 4) lies at about 238 degrees, inside that
// span.
TEST_F(Knob, CoronaCoversTheValuesShareOfTheRange) {
    knob->setViewRect({0, 0, 41, 41});
    knob->setHandleColor({0, 0, 0, 255});
    knob->setHandleShadowColor({0, 0, 0, 255});
    knob->setCoronaColor({255, 0, 0, 255});
    constexpr Pixel red{255, 0, 0, 255};
    // The ring is 3 pixels wide (line width + 2) inside the view: x 0..2 on the left.
    const struct {
        std::uint32_t style;
        float value;
        int x, y;
        bool lit;
    } cases[] = {
        {kKnobCorona, 0.25f, 1, 20, true},  // 180 degrees lies within the first quarter
        {kKnobCorona, 0.25f, 20, 1, false}, // the top does not
        {kKnobCorona, 1, 39, 20, true},
        {kKnobCorona | kKnobCoronaInverted, 0.25f, 39, 20, true},
        {kKnobCorona | kKnobCoronaInverted, 0.25f, 1, 20, false},
        {kKnobCorona | kKnobCoronaFromCenter, 0.25f, 10, 4, true}, // between left and top
        {kKnobCorona | kKnobCoronaFromCenter, 0.25f, 39, 20, false},
    };
    for (const auto& c : cases) {
        knob->setDrawStyle(c.style);
        knob->assignValue(c.value);
        EXPECT_EQ(pixel(c.x, c.y) == red, c.lit)
            << c.style << " " << c.value << " at " << c.x << "," << c.y;
    }
}

// The 6 x 4 handle is centred on the handle point, so its top-left pixel is three left and two up
// from that point. The pixel one column further left is background.
TEST_F(Knob, HandleBitmapIsCentredOnTheHandlePoint) {
    auto handle = loadBitmap("handle.png");
    knob->setHandleBitmap(handle.get());
    EXPECT_EQ(knob->valueInset(), 5.5);
    knob->assignValue(0.5f);
    const ViewPoint p = knob->handlePoint(0.5f); // (20, 6)
    EXPECT_EQ(pixel(int(p.x) - 3, int(p.y) - 2), kBlue);
    EXPECT_EQ(pixel(int(p.x) + 1, int(p.y) + 1), kBlue);
    EXPECT_EQ(pixel(int(p.x) - 4, int(p.y)), kBlack);
}

// Every test here loads the 8 x 300 strip of 30 frames.
class AnimKnob : public ControlTest {
protected:
    Shared<CBitmap> strip = loadBitmap("frames30.png");
};

TEST_F(AnimKnob, ShowsTheFrameOfItsValue) {
    auto* knob = add(new CAnimKnob({10, 10, 18, 20}, &listener, 7, strip.get()));
    EXPECT_EQ(knob->frameHeight(), 10);
    EXPECT_EQ(knob->frameCount(), 30);
    const struct {
        float value;
        bool inverse;
        int frame;
    } cases[] = {
        {0, false, 0},     {0.5f, false, 14}, {1, false, 29},
        {0.7f, false, 20}, {1, true, 0},      {0.25f, true, 21},
    };
    for (const auto& c : cases) {
        knob->setInverse(c.inverse);
        knob->assignValue(c.value);
        EXPECT_EQ(knob->currentFrame(), c.frame) << c.value << " " << c.inverse;
        EXPECT_EQ(stripFrameOf(pixel(12, 12)), c.frame) << c.value << " " << c.inverse;
        EXPECT_EQ(stripFrameOf(pixel(17, 19)), c.frame) << "the whole frame";
    }
}

// The count of 12 given at construction holds until a bitmap arrives. Then the count becomes the
// bitmap's height over the frame height (300 / 20 = 15), and fitting shrinks the view to one
// frame, 8 x 20.
TEST_F(AnimKnob, FrameCountFollowsTheBitmapAndFitSizesToOneFrame) {
    auto* knob = add(new CAnimKnob({0, 0, 50, 38}, &listener, 7, 12, 20, nullptr));
    EXPECT_EQ(knob->frameCount(), 12);
    knob->setBackgroundBitmap(strip.get());
    EXPECT_EQ(knob->frameCount(), 15) << "300 / 20 whatever was given before";
    EXPECT_TRUE(knob->fitToBitmap());
    EXPECT_EQ(knob->viewRect(), (ViewRect{0, 0, 8, 20}));

    // A knob built without a bitmap cannot fit, draws nothing, yet still takes mouse presses.
    auto* bare = add(new CAnimKnob({0, 50, 10, 60}, &listener, 8));
    EXPECT_FALSE(bare->fitToBitmap());
    bare->assignValue(1);
    EXPECT_EQ(pixel(5, 55), kBlack) << "no bitmap, nothing drawn";
    EXPECT_EQ(frame->onMouseDown({5, 55}, kLeftButton), kMouseHandled) << "still a knob";
    frame->onMouseUp({5, 55}, kLeftButton);
}

} // namespace
} // namespace KYTGUI::Test
