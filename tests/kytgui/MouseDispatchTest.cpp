// Which view a click reaches, in which coordinates, and who follows the pointer afterwards.
#include "tests/kytgui/TestViews.h"

namespace KYTGUI::Test {
namespace {

using MouseDispatch = FrameTest;

// Three views share one rect, and the one added last sits on top and takes the click. Each entry
// below makes that top view ineligible in a different way, and the click must then land on middle.
// This shows that an ineligible view is passed over and does not block the views under it.
TEST_F(MouseDispatch, TopmostEligibleChildIsHitFirst) {
    add(frame, new ProbeView(log, "bottom", ViewRect{0, 0, 100, 100}));
    add(frame, new ProbeView(log, "middle", ViewRect{0, 0, 100, 100}));
    auto* top = add(frame, new ProbeView(log, "top", ViewRect{0, 0, 100, 100}));
    const struct {
        const char* name;
        void (*change)(CView*);
    } ineligible[] = {
        {"invisible", [](CView* v) { v->setVisible(false); }},
        {"alpha 0", [](CView* v) { v->setAlpha(0); }},
        {"mouse disabled", [](CView* v) { v->setMouseEnabled(false); }},
        {"mouse area elsewhere",
         [](CView* v) {
             // The point 50,50 lies inside top's view rect but outside this mouse area, so the
             // mouse area alone decides the hit.
             v->setMouseArea({150, 0, 160, 10});
         }},
    };
    frame->onMouseDown({50, 50}, kLeftButton);
    EXPECT_EQ(log, Log{"top down 50,50"});
    for (const auto& c : ineligible) {
        // Only one change is active per round, because the restore steps below undo all four
        // properties before the next entry runs.
        c.change(top);
        log.clear();
        frame->onMouseDown({50, 50}, kLeftButton);
        EXPECT_EQ(log, Log{"middle down 50,50"}) << c.name;
        top->setVisible(true);
        top->setAlpha(1);
        top->setMouseEnabled(true);
        // Resetting the mouse area to the view rect brings top back to how it was before the
        // mouse-area case.
        top->setMouseArea(top->viewRect());
    }
    // Edges belong to the rect.
    log.clear();
    // 100,100 is the bottom-right corner of {0, 0, 100, 100}, so this click checks that the right
    // and bottom edges are inclusive.
    EXPECT_EQ(frame->onMouseDown({100, 100}, kLeftButton), kMouseHandled);
    EXPECT_EQ(log, Log{"top down 100,100"});
}

// The box starts at 50,20, so the point 65,35 becomes 15,15 inside the box, which lies within
// inner's rect. At 100,50 the box-local point is 50,30, where there is no child. When a click is
// declined inside an opaque box, the box returns the decline and below never sees the click. When
// the box is transparent, the click goes on to below, which handles it.
TEST_F(MouseDispatch, UnhandledClicksFallThroughOnlyTransparentViews) {
    add(frame, new ProbeView(log, "below", ViewRect{0, 0, 200, 100}));
    auto* container = add(frame, new ProbeContainer(log, "box", {50, 20, 150, 80}));
    auto* inner = add(container, new ProbeView(log, "inner", ViewRect{10, 10, 20, 20}));
    inner->downAnswer = kMouseNotHandled;
    const struct {
        bool transparent;
        ViewPoint where;
        Log expected;
        std::int32_t answer;
    } cases[] = {
        {false, {100, 50}, {}, kMouseNotHandled},                // opaque box, no child there
        {true, {100, 50}, {"below down 100,50"}, kMouseHandled}, // falls through
        {false, {65, 35}, {"inner down 15,15"}, kMouseNotHandled},
        {true, {65, 35}, {"inner down 15,15", "below down 65,35"}, kMouseHandled},
    };
    for (const auto& c : cases) {
        container->setTransparent(c.transparent);
        log.clear();
        // The answer returned is that of the last view asked. In the fall-through cases that view
        // is below, which handles the click.
        EXPECT_EQ(frame->onMouseDown(c.where, kLeftButton), c.answer);
        EXPECT_EQ(log, c.expected)
            << "transparent " << c.transparent << " at " << pointText(c.where);
    }
}

TEST_F(MouseDispatch, TransparentLeafThatDeclinesLetsTheClickThrough) {
    add(frame, new ProbeView(log, "below", ViewRect{0, 0, 200, 100}));
    auto* above = add(frame, new ProbeView(log, "above", ViewRect{0, 0, 200, 100}));
    // Both kinds of decline behave the same way. An opaque view hands its own answer back to the
    // caller, while a transparent view lets the click go on to the view underneath.
    for (std::int32_t declined : {kMouseNotImplemented, kMouseNotHandled}) {
        above->downAnswer = declined;
        above->setTransparent(false);
        log.clear();
        EXPECT_EQ(frame->onMouseDown({5, 5}, kLeftButton), declined);
        EXPECT_EQ(log, Log{"above down 5,5"});
        above->setTransparent(true);
        log.clear();
        frame->onMouseDown({5, 5}, kLeftButton);
        EXPECT_EQ(log, (Log{"above down 5,5", "below down 5,5"}));
    }
}

// The box's origin 50,20 is subtracted from each point, so 55,25 arrives as 5,5 and 170,90 arrives
// as 120,70. The view captures the pointer after answering the down with kMouseHandled. It then
// gets moves even far outside its rect, until the button is released.
TEST_F(MouseDispatch, ViewThatAnsweredOneFollowsMovesInItsParentsCoordinates) {
    auto* container = add(frame, new ProbeContainer(log, "box", {50, 20, 150, 80}));
    auto* view = add(container, new ProbeView(log, "v", ViewRect{0, 0, 10, 10}));
    add(frame, new ProbeView(log, "elsewhere", ViewRect{160, 0, 200, 100}));

    EXPECT_EQ(frame->onMouseDown({55, 25}, kLeftButton), kMouseHandled);
    frame->onMouseMoved({170, 90}, kLeftButton); // far outside: still captured
    frame->onMouseUp({171, 91}, 0);
    // This move comes after the up and is not logged, which shows the capture ended with the
    // release.
    frame->onMouseMoved({172, 92}, 0); // released: nobody follows
    EXPECT_EQ(log, (Log{"v down 5,5", "v moved 120,70", "v up 121,71"}));

    // A move answered with anything but 1 ends the capture, release included.
    view->moveAnswer = kMouseNotHandled;
    // The first move is answered with kMouseNotHandled. That answer drops the capture, so the
    // second move and the up never reach v.
    log.clear();
    frame->onMouseDown({55, 25}, kLeftButton);
    frame->onMouseMoved({56, 26}, kLeftButton);
    frame->onMouseMoved({57, 27}, kLeftButton);
    frame->onMouseUp({57, 27}, 0);
    EXPECT_EQ(log, (Log{"v down 5,5", "v moved 6,6"}));

    // Answer 3 wants nothing further.
    view->downAnswer = kMouseHandledDontTrack;
    log.clear();
    // The frame passes the down's own answer back to the caller, and no capture is set up.
    EXPECT_EQ(frame->onMouseDown({55, 25}, kLeftButton), kMouseHandledDontTrack);
    frame->onMouseMoved({56, 26}, kLeftButton);
    frame->onMouseUp({56, 26}, 0);
    EXPECT_EQ(log, Log{"v down 5,5"});
}

// Once the captured view has been taken out of the tree, the frame answers the following move and
// up with kMouseNotImplemented, just as it does when nothing is captured.
TEST_F(MouseDispatch, RemovingTheCapturedViewEndsTheCapture) {
    auto* view = add(frame, new ProbeView(log, "v", ViewRect{0, 0, 10, 10}));
    frame->onMouseDown({5, 5}, kLeftButton);
    frame->removeChild(view);
    EXPECT_EQ(frame->onMouseMoved({6, 6}, kLeftButton), kMouseNotImplemented);
    EXPECT_EQ(frame->onMouseUp({6, 6}, 0), kMouseNotImplemented);
}

// The modal view covers only {50, 25, 150, 75}. A click at 10,10 falls outside it and is declined,
// and under never sees it, since the log holds only modal entries. Points reach the modal view in
// frame coordinates, so the down at 60,30 is logged as 60,30. The move and up at 5,5 still reach
// it because the down captured it.
TEST_F(MouseDispatch, ModalViewTakesEveryMouseEvent) {
    add(frame, new ProbeView(log, "under", ViewRect{0, 0, 200, 100}));
    auto* modal = new ProbeView(log, "modal", ViewRect{50, 25, 150, 75});
    ASSERT_TRUE(frame->setModalView(modal));
    modal->dropReference(); // the frame holds it now

    EXPECT_EQ(frame->onMouseDown({10, 10}, kLeftButton), kMouseNotHandled) << "outside it";
    EXPECT_EQ(frame->onMouseDown({60, 30}, kLeftButton), kMouseHandled);
    frame->onMouseMoved({5, 5}, kLeftButton);
    frame->onMouseUp({5, 5}, 0);
    // A wheel outside the modal view is declined as well, and it does not go to the view under it.
    EXPECT_FALSE(frame->onWheel({10, 10}, 1, 0));
    EXPECT_TRUE(frame->onWheel({60, 30}, 1, 0));
    EXPECT_EQ(log,
              (Log{"modal down 60,30", "modal moved 5,5", "modal up 5,5", "modal wheel 60,30"}));
    // With its mouse disabled, the modal view declines a click even inside its own rect.
    modal->setMouseEnabled(false);
    EXPECT_EQ(frame->onMouseDown({60, 30}, kLeftButton), kMouseNotHandled);
}

// In the log, "field focus" comes before "field down", so the focus is given before the down is
// delivered.
TEST_F(MouseDispatch, ClickGivesFocusToViewsThatWantIt) {
    add(frame, new ProbeView(log, "plain", ViewRect{0, 0, 50, 50}));
    auto* field = add(frame, new ProbeView(log, "field", ViewRect{50, 0, 100, 50}));
    field->setWantsFocus(true);
    frame->onMouseDown({60, 10}, kLeftButton);
    EXPECT_EQ(frame->focusView(), field);
    frame->onMouseDown({10, 10}, kLeftButton);
    EXPECT_EQ(frame->focusView(), field) << "a plain view leaves the focus where it is";
    EXPECT_EQ(log, (Log{"field focus", "field down 60,10", "plain down 10,10"}));
}

// A click on another view first ends text input. The blur is logged before the down reaches the
// other view, the text input view is cleared, and the window's keyboard focus is released.
TEST_F(MouseDispatch, ClickAnywhereEndsTextInput) {
    auto* field = add(frame, new ProbeView(log, "field", ViewRect{0, 0, 50, 50}));
    add(frame, new ProbeView(log, "other", ViewRect{100, 0, 150, 50}));
    field->setWantsFocus(true);
    frame->setFocusView(field);
    frame->beginTextInput(field);
    EXPECT_TRUE(window().hasKeyboardFocus());
    log.clear();
    frame->onMouseDown({120, 10}, kLeftButton);
    EXPECT_EQ(log, (Log{"field blur", "other down 120,10"}));
    EXPECT_EQ(frame->textInputView(), nullptr);
    EXPECT_FALSE(window().hasKeyboardFocus()) << "the keyboard focus is given back";
}

// Above covers 0..50. While it is opaque and declines the wheel, the wheel stops there and false
// is returned. Once it is transparent, the same wheel goes on to below, which accepts it. A wheel
// at 100,10 lies only over below.
TEST_F(MouseDispatch, WheelReachesTheViewUnderThePointer) {
    add(frame, new ProbeView(log, "below", ViewRect{0, 0, 200, 100}));
    auto* above = add(frame, new ProbeView(log, "above", ViewRect{0, 0, 50, 50}));
    above->wheelAnswer = false;
    EXPECT_FALSE(frame->onWheel({10, 10}, -1, 0)) << "an opaque view that declines stops it";
    above->setTransparent(true);
    EXPECT_TRUE(frame->onWheel({10, 10}, -1, 0));
    EXPECT_TRUE(frame->onWheel({100, 10}, 2, 0));
    EXPECT_EQ(log, (Log{"above wheel 10,10", "above wheel 10,10", "below wheel 10,10",
                        "below wheel 100,10"}));
}

} // namespace
} // namespace KYTGUI::Test
