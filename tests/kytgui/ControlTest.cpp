// Control values: clamping, broadcasts, the order edits are reported in, reset on Control-click.
#include "tests/kytgui/TestViews.h"

#include <algorithm>
#include <cmath>

namespace KYTGUI::Test {
namespace {

// Each test gets a 20 x 20 probe control with tag 7, a recording listener and a recording
// dependent, all writing to the one log, so the order of its lines shows who heard what and when.
class ControlTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The tag 7 given here is the number that the "hostBegin 7" and "valueChanged 7 ..." lines
        // carry.
        control = add(frame, new ProbeControl(log, "c", ViewRect{0, 0, 20, 20}, &listener, 7));
        control->addDependent(&dependent);
    }
    void TearDown() override {
        // Undoes the addDependent of SetUp before the base fixture takes the frame and its views
        // down.
        control->removeDependent(&dependent);
        FrameTest::TearDown();
    }

    RecordingListener listener{log};
    RecordingDependent dependent{log};
    ProbeControl* control = nullptr;
};

// The value starts at 0 while the default is 0.5, so a reset to the default is always visible as a
// change.
TEST_F(ControlTest, StartsAsTheDataModelSays) {
    EXPECT_EQ(control->currentValue(), 0);
    EXPECT_EQ(control->defaultValue(), 0.5f);
    EXPECT_EQ(control->minimum(), 0);
    EXPECT_EQ(control->maximum(), 1);
    EXPECT_FLOAT_EQ(control->wheelIncrement(), 0.1f);
    EXPECT_TRUE(control->isMouseEnabled());
    EXPECT_TRUE(control->needsRedraw()) << "new controls are dirty";
}

// The range is -2..4, and each case runs after the last, so whether it broadcasts depends on the
// value before it: 1.5 twice broadcasts once; 9 clamps to 4 and broadcasts; 4.5 also clamps to 4,
// so nothing changes and it stays silent; -3 clamps to -2; NaN lands on the minimum -2, which is
// already stored, so it is silent; infinity clamps to 4.
TEST_F(ControlTest, AssignClampsAndBroadcastsOnlyChanges) {
    control->setMinimum(-2);
    control->setMaximum(4);
    const struct {
        float assigned;
        float stored;
        bool broadcast;
    } cases[] = {
        {1.5f, 1.5f, true}, {1.5f, 1.5f, false}, {9, 4, true},        {4.5f, 4, false},
        {-3, -2, true},     {NAN, -2, false},    {INFINITY, 4, true},
    };
    for (const auto& c : cases) {
        // Cleared for each case so the log holds only this assignment's broadcast, if any.
        log.clear();
        control->assignValue(c.assigned);
        EXPECT_EQ(control->currentValue(), c.stored) << c.assigned;
        EXPECT_EQ(log, c.broadcast ? Log{"kMessageValueChanged"} : Log{}) << c.assigned;
    }
}

// The range is 10..20: 0.25 maps to 10 + 0.25 * 10 = 12.5, 1.5 clamps to 20, and both -1 and NaN
// give the minimum 10.
TEST_F(ControlTest, NormalizedValuesMapOntoTheRange) {
    control->setMinimum(10);
    control->setMaximum(20);
    const struct {
        float normalized;
        float stored;
    } cases[] = {{0.25f, 12.5f}, {1.5f, 20}, {-1, 10}, {NAN, 10}};
    for (const auto& c : cases) {
        control->assignNormalized(c.normalized);
        EXPECT_FLOAT_EQ(control->currentValue(), c.stored) << c.normalized;
    }
    control->assignValue(15);
    EXPECT_FLOAT_EQ(control->normalizedValue(), 0.5f);
    // With the maximum lowered to 10, minimum and maximum are equal.
    control->setMaximum(10);
    EXPECT_EQ(control->normalizedValue(), 0) << "an empty range gives 0, not a division by 0";
}

// setMaximum alone leaves 0.9 stored; the log is cleared after it so the check covers only
// clampValue, which pulls the value to 0.5 without broadcasting.
TEST_F(ControlTest, ClampValueForcesTheRangeSilently) {
    control->assignValue(0.9f);
    control->setMaximum(0.5f);
    log.clear();
    control->clampValue();
    EXPECT_EQ(control->currentValue(), 0.5f);
    EXPECT_TRUE(log.empty());
}

// At the start of an edit the listener hears first, then the broadcast, then the host. The
// assignment broadcasts once, and reportValueChange tells the listener and broadcasts again. At
// the end the host hears before the listener.
TEST_F(ControlTest, UserEditsReachListenerDependentsAndHostInOrder) {
    control->beginUserEdit();
    control->assignValue(0.25f);
    control->reportValueChange();
    control->endUserEdit();
    EXPECT_EQ(log, (Log{"editBegins", "kMessageBeginEdit", "hostBegin 7", "kMessageValueChanged",
                        "valueChanged 7 0.25", "kMessageValueChanged", "hostEnd 7", "editEnds",
                        "kMessageEndEdit"}));
}

// The listener hears the old tag 7 before the change and the new tag 9 after it, and each is
// followed by its broadcast.
TEST_F(ControlTest, AssignTagTellsBeforeAndAfter) {
    control->assignTag(9);
    EXPECT_EQ(log, (Log{"tagChanging 7", "kMessageTagWillChange", "tagChanged 9",
                        "kMessageTagDidChange"}));
}

// Only Control with the left button alone resets; a double-click flag does not get in the way, but
// Shift, Alt, the right button or both buttons do. A reset when the value is already the default
// is still consumed, yet nothing is reported.
TEST_F(ControlTest, ControlClickAloneResetsToTheDefault) {
    const struct {
        ButtonState state;
        float valueBefore;
        bool consumed;
        bool reported;
    } cases[] = {
        {kLeftButton | kControl, 0.9f, true, true},
        {kLeftButton | kControl, 0.5f, true, false}, // already the default: consumed, silent
        {kLeftButton | kControl | kShift, 0.9f, false, false},
        {kLeftButton | kControl | kAlt, 0.9f, false, false},
        {kRightButton | kControl, 0.9f, false, false},
        {kLeftButton | kRightButton | kControl, 0.9f, false, false},
        {kLeftButton | kControl | kDoubleClick, 0.9f, true, true},
        {kLeftButton, 0.9f, false, false},
    };
    for (const auto& c : cases) {
        control->assignValue(c.valueBefore);
        log.clear();
        // The state is printed in hex so that a failure shows the combined button and modifier
        // bits.
        EXPECT_EQ(control->resetToDefaultOnClick(c.state), c.consumed) << std::hex << c.state;
        EXPECT_EQ(control->currentValue(), c.reported ? 0.5f : c.valueBefore)
            << std::hex << c.state;
        // Looks for the listener's report of the default 0.5 on tag 7.
        const bool sawReport = std::find(log.begin(), log.end(), "valueChanged 7 0.5") != log.end();
        EXPECT_EQ(sawReport, c.reported) << std::hex << c.state;
        if (c.reported) {
            // A reset is wrapped in a user edit, so the first line it logs is the edit's start.
            EXPECT_EQ(log.front(), "editBegins");
        }
    }
}

TEST_F(ControlTest, DirtyMarksFollowTheValue) {
    control->markDirty(false);
    EXPECT_FALSE(control->needsRedraw());
    control->assignValue(0.3f);
    EXPECT_TRUE(control->needsRedraw()) << "a new value needs a redraw";
    control->markDirty(false);
    EXPECT_FALSE(control->needsRedraw());
    // With the minimum at -1, the loop checks that markDirty(true) marks the control both at 0 and
    // at the minimum -1.
    for (float value : {0.0f, -1.0f}) {
        control->setMinimum(-1);
        control->assignValue(value);
        control->markDirty(true);
        EXPECT_TRUE(control->needsRedraw()) << value;
        control->markDirty(false);
    }
}

// Clearing the focus makes the click go to whatever view lies under (5, 5). Plain clicks never ask
// the listener. With modifiers the listener is asked first: an answer of 0 lets the control see
// the click, while 1 or 5 swallows it. Either way the frame answers kMouseHandled.
TEST_F(ControlTest, ListenerMaySwallowModifierClicks) {
    frame->setFocusView(nullptr);
    const struct {
        ButtonState state;
        std::int32_t listenerAnswer;
        bool asked;
        bool controlSawIt;
    } cases[] = {
        {kLeftButton, 1, false, true},
        {kLeftButton | kShift, 0, true, true},
        {kLeftButton | kAlt, 1, true, false},
        {kRightButton | kControl, 5, true, false},
    };
    for (const auto& c : cases) {
        listener.modifierClickAnswer = c.listenerAnswer;
        log.clear();
        const std::int32_t answer = frame->onMouseDown({5, 5}, c.state);
        frame->onMouseUp({5, 5}, c.state);
        const bool asked = std::find(log.begin(), log.end(), "clickedWithModifiers") != log.end();
        const bool saw = std::find(log.begin(), log.end(), "c down 5,5") != log.end();
        EXPECT_EQ(asked, c.asked) << std::hex << c.state;
        EXPECT_EQ(saw, c.controlSawIt) << std::hex << c.state;
        EXPECT_EQ(answer, kMouseHandled);
        if (!c.controlSawIt) {
            // A swallowed press also keeps the matching release from reaching the control.
            EXPECT_EQ(std::count(log.begin(), log.end(), "c up 5,5"), 0) << "nothing follows";
        }
    }
}

} // namespace
} // namespace KYTGUI::Test
