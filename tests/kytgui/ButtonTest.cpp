// Two-state, momentary and check-box buttons: what a click or Return reports and what shows.
#include "kytgui/CCheckBox.h"
#include "kytgui/CKickButton.h"
#include "kytgui/COnOffButton.h"
#include "tests/kytgui/ControlFixture.h"

#include <cmath>

namespace KYTGUI::Test {
namespace {

class Buttons : public ControlTest {
protected:
    // The 300-pixel strip holds 30 frames of 10 rows, as the kick button's frame count shows.
    Shared<CBitmap> strip = loadBitmap("frames30.png");
};

TEST_F(Buttons, OnOffSwitchesBetweenItsEndsAndShowsTheHalfOfTheBitmap) {
    // The 300-pixel strip: the upper half starts with frame 0, the lower with frame 15.
    auto* button = add(new COnOffButton({10, 10, 18, 160}, &listener, 7, strip.get()));
    // In these cases a start at the maximum goes to the minimum and any other start goes to the
    // maximum, so 0.5 becomes 1 and 0 becomes 3 on a -2 to 3 range.
    const struct {
        float minimum, maximum, start, end;
    } cases[] = {
        {0, 1, 0.5f, 1}, {0, 1, 1, 0}, {0, 1, 0, 1}, {-2, 3, 3, -2}, {-2, 3, 0, 3},
    };
    for (const auto& c : cases) {
        button->setMinimum(c.minimum);
        button->setMaximum(c.maximum);
        button->assignValue(c.start);
        log.clear();
        // The click is handled without tracking, so the whole edit happens on the press.
        EXPECT_EQ(frame->onMouseDown({12, 12}, kLeftButton), kMouseHandledDontTrack);
        EXPECT_EQ(button->currentValue(), c.end) << c.start;
        // The five entries are the two begin entries, the value report and the two end entries, as
        // the kick test spells them out.
        EXPECT_EQ(reports().size(), 5u) << "begin, report, end";
        // The maximum shows frame 15, the first of the strip's lower half; any other value shows
        // frame 0.
        EXPECT_EQ(stripFrameOf(pixel(12, 12)), c.end == c.maximum ? 15 : 0) << c.start;
    }
    EXPECT_EQ(frame->onMouseDown({12, 12}, kRightButton), kMouseNotHandled);
    frame->setFocusView(button);
    button->assignValue(-2);
    // Return sends -2 to the maximum 3; Return with Shift is not taken.
    EXPECT_EQ(key(VirtualKey::returnKey), kKeyHandled);
    EXPECT_EQ(button->currentValue(), 3);
    EXPECT_EQ(key(VirtualKey::returnKey, kKeyShift), kKeyNotHandled);
    EXPECT_TRUE(button->fitToBitmap());
    // Fitting keeps 8 x 150, half of the 300-pixel strip.
    EXPECT_EQ(button->viewRect(), (ViewRect{10, 10, 18, 160}));
}

TEST_F(Buttons, KickReportsTheMaximumOnlyWhenReleasedOverIt) {
    auto* button = add(new CKickButton({10, 10, 18, 20}, &listener, 7, strip.get()));
    // A view 10 pixels high over the 300-pixel strip gives 30 frames.
    EXPECT_EQ(button->frameCount(), 30);
    const struct {
        const char* what;
        std::initializer_list<ViewPoint> moves;
        Log reported;
    } cases[] = {
        {"released over it", {{14, 14}}, {"valueChanged 7 1", "valueChanged 7 0"}},
        {"released outside", {{40, 40}}, {"valueChanged 7 0"}},
        {"out and back in", {{40, 40}, {15, 15}}, {"valueChanged 7 1", "valueChanged 7 0"}},
    };
    // Every drag is framed by the begin and end entries. The button reports 1 only when released
    // over itself, always reports 0 afterwards, and ends at 0.
    for (const auto& c : cases) {
        log.clear();
        drag({12, 12}, c.moves);
        Log expected{"editBegins", "hostBegin 7"};
        expected.insert(expected.end(), c.reported.begin(), c.reported.end());
        expected.insert(expected.end(), {"hostEnd 7", "editEnds"});
        EXPECT_EQ(reports(), expected) << c.what;
        EXPECT_EQ(button->currentValue(), 0) << c.what;
    }
}

TEST_F(Buttons, KickShowsTheNextFrameWhilePressed) {
    // The offset 30 skips three 10-pixel frames, so the resting button shows frame 3 and the
    // pressed one frame 4.
    auto* button = add(new CKickButton({10, 10, 18, 20}, &listener, 7, strip.get(), {0, 30}));
    EXPECT_EQ(stripFrameOf(pixel(12, 12)), 3) << "the background offset";
    frame->onMouseDown({12, 12}, kLeftButton);
    EXPECT_EQ(stripFrameOf(pixel(12, 12)), 4);
    frame->onMouseMoved({50, 50}, kLeftButton);
    EXPECT_EQ(stripFrameOf(pixel(12, 12)), 3) << "the pointer left it";
    frame->onMouseUp({50, 50}, kLeftButton);
    EXPECT_TRUE(button->fitToBitmap());
    EXPECT_EQ(button->viewRect(), (ViewRect{10, 10, 18, 20}));
}

TEST_F(Buttons, KickFollowsTheReturnKey) {
    auto* button = add(new CKickButton({10, 10, 18, 20}, &listener, 7, strip.get()));
    frame->setFocusView(button);
    // A release with no press before it is still handled, but reports nothing.
    EXPECT_EQ(frame->onKeyUp({0, VirtualKey::returnKey, 0}), kKeyHandled);
    EXPECT_TRUE(reports().empty()) << "a release without its press ends no edit";
    key(VirtualKey::returnKey);
    // The repeated press starts no second edit; the reports hold one begin pair.
    key(VirtualKey::returnKey); // auto-repeat
    EXPECT_EQ(button->currentValue(), 1);
    frame->onKeyUp({0, VirtualKey::returnKey, 0});
    EXPECT_EQ(reports(), (Log{"editBegins", "hostBegin 7", "valueChanged 7 1", "valueChanged 7 0",
                              "hostEnd 7", "editEnds"}));
}

class CheckBox : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        box = add(new CCheckBox({0, 0, 100, 20}, &listener, 7, "SSE"));
        // Red mark, white fill and blue frame keep each part apart in the pixel checks.
        box->setCheckMarkColor({255, 0, 0, 255});
        box->setBoxFillColor({255, 255, 255, 255});
        box->setBoxFrameColor({0, 0, 255, 255});
    }
    int redPixelsInBox() {
        // Idles first so the backing image shows the latest value before counting strongly red
        // pixels inside the box.
        frame->idleFrame();
        const ViewRect r = box->boxRect();
        int count = 0;
        for (int y = int(r.top); y < int(r.bottom); ++y) {
            for (int x = int(r.left); x < int(r.right); ++x) {
                const Pixel p = pixelAt(window().backingImage(), x, y);
                count += p.red > 200 && p.green < 100;
            }
        }
        return count;
    }
    CCheckBox* box = nullptr;
};

TEST_F(CheckBox, ReleaseOverItTogglesAndElsewhereKeepsTheValue) {
    // A release anywhere over the view toggles, even at x 90 far from the box, and a mixed 0.5
    // becomes 1. A release outside the view keeps the value, yet the edit still begins and ends.
    const struct {
        float start;
        ViewPoint release;
        float end;
        bool reported;
    } cases[] = {
        {0, {8, 10}, 1, true},    {1, {8, 10}, 0, true},    {0.5f, {90, 10}, 1, true},
        {0, {150, 10}, 0, false}, {1, {150, 50}, 1, false},
    };
    for (const auto& c : cases) {
        box->assignValue(c.start);
        log.clear();
        drag({8, 10}, {c.release});
        EXPECT_EQ(box->currentValue(), c.end) << c.start;
        const Log expected = c.reported ? Log{"editBegins", "hostBegin 7",
                                              "valueChanged 7 " + std::to_string(int(c.end)),
                                              "hostEnd 7", "editEnds"}
                                        : Log{"editBegins", "hostBegin 7", "hostEnd 7", "editEnds"};
        EXPECT_EQ(reports(), expected) << c.start;
    }
    // The right button is handled without tracking here, unlike on the two-state button.
    EXPECT_EQ(frame->onMouseDown({8, 10}, kRightButton), kMouseHandledDontTrack);
    frame->setFocusView(box);
    // The last case left the box at 1, so Return brings it to 0.
    EXPECT_EQ(key(VirtualKey::returnKey), kKeyHandled);
    EXPECT_EQ(box->currentValue(), 0);
}

TEST_F(CheckBox, DrawsTheBoxAndAMarkForOnOrADashForMixed) {
    // Arial 12: a 14-pixel box one pixel from the left, centred: 1..15 by 3..17.
    EXPECT_EQ(box->boxRect(), (ViewRect{1, 3, 15, 17}));
    EXPECT_EQ(pixel(1, 10), kBlue) << "framed";
    EXPECT_EQ(pixel(8, 10), kWhite) << "filled, no mark while off";
    EXPECT_EQ(redPixelsInBox(), 0);
    box->assignValue(1);
    EXPECT_GT(redPixelsInBox(), 10);
    box->setStyle(kCheckBoxCross);
    EXPECT_EQ(pixel(8, 10).red, 255) << "the cross meets in the middle";
    box->assignValue(0.5f);
    EXPECT_EQ(pixel(8, 10).red, 255) << "the dash";
    EXPECT_EQ(pixel(8, 6), kWhite);
    frame->onMouseDown({8, 10}, kLeftButton);
    // A release outside the view after this press leaves the value as it was, and the inner frame
    // goes away.
    EXPECT_NE(pixel(2, 4), kWhite) << "the pressed box shows an inner frame";
    frame->onMouseUp({150, 10}, kLeftButton);
    EXPECT_EQ(pixel(2, 4), kWhite);
}

TEST_F(CheckBox, TitleFollowsTheBoxAndCanSizeTheView) {
    box->setFontColor({0, 255, 0, 255});
    const double titleWidth = box->font()->stringWidth("SSE");
    // The title's ink lies right of the box, within its measured width.
    frame->idleFrame();
    int first = -1, last = -1;
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 20; ++y) {
            if (pixelAt(window().backingImage(), x, y).green > 128 &&
                pixelAt(window().backingImage(), x, y).red < 100) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
    }
    // The title starts at 19, the box's right edge at 15 plus a 4-pixel gap, and fitting to it
    // gives ceil(15 + 4 + titleWidth).
    EXPECT_GE(first, 19);
    EXPECT_LE(last, 19 + titleWidth + 1);
    box->setStyle(kCheckBoxFitToTitle);
    EXPECT_DOUBLE_EQ(box->viewRect().width(), std::ceil(15 + 4 + titleWidth));
}

TEST_F(CheckBox, BitmapFramesFollowTheValueAndThePress) {
    // Six frames of 50 rows in the strip: frame i starts with strip frame 5i.
    auto strip = loadBitmap("frames30.png");
    // The box is 50 rows high, five of the strip's 10-row frames, so box frame i starts at strip
    // frame 5i.
    box->setViewRect({100, 20, 180, 80});
    box->setBackgroundBitmap(strip.get());
    const ViewRect r = box->boxRect();
    EXPECT_EQ(r.height(), 50);
    const int x = int(r.left) + 2;
    const int y = int(r.top) + 2;
    const struct {
        float value;
        bool pressed;
        int frame;
    } cases[] = {{0, false, 0}, {0.5f, false, 1}, {1, false, 2}, {0, true, 3}, {1, true, 5}};
    for (const auto& c : cases) {
        box->assignValue(c.value);
        if (c.pressed)
            frame->onMouseDown({120, 50}, kLeftButton);
        EXPECT_EQ(stripFrameOf(pixel(x, y)), 5 * c.frame) << c.value << " " << c.pressed;
        if (c.pressed)
            frame->onMouseUp({190, 10}, kLeftButton);
    }
}

} // namespace
} // namespace KYTGUI::Test
