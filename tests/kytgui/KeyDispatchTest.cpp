// Keys go to the focus view, then its parents, then the modal view; Tab moves the focus.
#include "tests/kytgui/TestViews.h"

namespace KYTGUI::Test {
namespace {

// A plain letter with no virtual key, and Tab with and without Shift.
constexpr EditorKeyCode kLetter{'a', VirtualKey::none, 0};
constexpr EditorKeyCode kTab{0, VirtualKey::tab, 0};
constexpr EditorKeyCode kShiftTab{0, VirtualKey::tab, kKeyShift};

// The tree is frame > outer > inner > focus, with focus holding the focus. The log is cleared so
// that setup calls do not count.
class KeyDispatch : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        outer = add(frame, new ProbeContainer(log, "outer", {0, 0, 200, 100}));
        inner = add(outer, new ProbeContainer(log, "inner", {0, 0, 100, 100}));
        focus = add(inner, new ProbeView(log, "focus", ViewRect{0, 0, 10, 10}));
        focus->setWantsFocus(true);
        frame->setFocusView(focus);
        log.clear();
    }
    ProbeContainer* outer = nullptr;
    ProbeContainer* inner = nullptr;
    ProbeView* focus = nullptr;
};

// When no view handles the key, the focus view, inner and outer are each asked in turn, and the
// result is not handled.
TEST_F(KeyDispatch, KeyClimbsFromTheFocusViewUntilHandled) {
    EXPECT_EQ(frame->onKeyDown(kLetter), kKeyNotHandled);
    EXPECT_EQ(log, (Log{"focus key", "inner key", "outer key"}));

    inner->keyAnswer = kKeyHandled;
    log.clear();
    EXPECT_EQ(frame->onKeyDown(kLetter), kKeyHandled);
    EXPECT_EQ(log, (Log{"focus key", "inner key"}));

    // Parents whose mouse is disabled are passed over.
    inner->setMouseEnabled(false);
    log.clear();
    EXPECT_EQ(frame->onKeyDown(kLetter), kKeyNotHandled);
    EXPECT_EQ(log, (Log{"focus key", "outer key"}));
}

// The modal view is asked only after the whole focus chain has declined.
TEST_F(KeyDispatch, ModalViewIsAskedLast) {
    auto* modal = new ProbeView(log, "modal", ViewRect{0, 0, 50, 50});
    modal->keyAnswer = kKeyHandled;
    ASSERT_TRUE(frame->setModalView(modal));
    // The test gives up its own reference once the frame has taken the view.
    modal->dropReference();
    EXPECT_EQ(frame->onKeyDown(kLetter), kKeyHandled);
    EXPECT_EQ(log, (Log{"focus key", "inner key", "outer key", "modal key"}));
}

// In tree order the candidates are focus, second, hidden, third and plain. hidden is skipped
// because it is invisible, and plain because it does not want focus. Tab goes forward and wraps
// from third back to focus, and Shift-Tab walks back the same way.
TEST_F(KeyDispatch, TabMovesTheFocusInTreeOrderBothWays) {
    auto* second = add(inner, new ProbeView(log, "second", ViewRect{10, 0, 20, 10}));
    auto* hidden = add(inner, new ProbeView(log, "hidden", ViewRect{20, 0, 30, 10}));
    auto* third = add(outer, new ProbeView(log, "third", ViewRect{100, 0, 110, 10}));
    add(outer, new ProbeView(log, "plain", ViewRect{110, 0, 120, 10}));
    for (CView* v :
         {static_cast<CView*>(second), static_cast<CView*>(hidden), static_cast<CView*>(third)})
        v->setWantsFocus(true);
    hidden->setVisible(false);

    const struct {
        EditorKeyCode key;
        CView* expected;
    } steps[] = {
        {kTab, second},     {kTab, third},       {kTab, focus}, // wraps around
        {kShiftTab, third}, {kShiftTab, second},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(frame->onKeyDown(step.key), kKeyHandled);
        EXPECT_EQ(frame->focusView(), step.expected);
    }
    // Key-up leaves the focus where the last Shift-Tab put it.
    EXPECT_EQ(frame->onKeyUp(kTab), kKeyNotHandled) << "key-up has no Tab rule";
    EXPECT_EQ(frame->focusView(), second);
}

// With no view wanting focus, Tab is not handled and the focus stays empty.
TEST_F(KeyDispatch, TabWithoutFocusableViewsIsNotHandled) {
    focus->setWantsFocus(false);
    frame->setFocusView(nullptr);
    EXPECT_EQ(frame->onKeyDown(kTab), kKeyNotHandled);
    EXPECT_EQ(frame->focusView(), nullptr);
}

// Inside a modal view Tab cycles only a and b, never the views of the tree outside it.
TEST_F(KeyDispatch, TabStaysInsideTheModalView) {
    auto* modal = new CViewContainer({0, 0, 100, 100});
    auto* a = new ProbeView(log, "a", ViewRect{0, 0, 10, 10});
    auto* b = new ProbeView(log, "b", ViewRect{10, 0, 20, 10});
    a->setWantsFocus(true);
    b->setWantsFocus(true);
    modal->addChild(a);
    modal->addChild(b);
    ASSERT_TRUE(frame->setModalView(modal));
    modal->dropReference();
    const CView* expected[] = {a, b, a};
    for (const CView* view : expected) {
        frame->onKeyDown(kTab);
        EXPECT_EQ(frame->focusView(), view);
    }
}

// Removing the focused view makes it log its blur, and afterwards no view is left to take a key.
TEST_F(KeyDispatch, RemovingTheFocusedViewClearsTheFocus) {
    inner->removeChild(focus);
    EXPECT_EQ(frame->focusView(), nullptr);
    EXPECT_EQ(log, Log{"focus blur"});
    EXPECT_EQ(frame->onKeyDown(kLetter), kKeyNotHandled);
}

} // namespace
} // namespace KYTGUI::Test
