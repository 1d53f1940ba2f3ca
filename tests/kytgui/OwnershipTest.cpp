// Reference counts: who holds what, and that closing a frame releases its whole tree.
#include "kytgui/CBitmap.h"
#include "kytgui/platform/PlatformWindowFactory.h"
#include "tests/kytgui/TestViews.h"

namespace KYTGUI::Test {
namespace {

// addChild takes over the creator's reference, so the count stays at 1. A second add of the same
// view fails, and so does adding the container to itself. Removing without dropping keeps the view
// alive with no parent, and the test then owns it. Adding it back means the container's drop
// destroys it again.
TEST(Ownership, ContainerTakesOverTheCreatorsReference) {
    Log log;
    bool destroyed = false;
    auto* container = new CViewContainer({0, 0, 10, 10});
    auto* view = new ProbeView(log, "v", ViewRect{0, 0, 5, 5});
    view->destroyed = &destroyed;
    ASSERT_TRUE(container->addChild(view));
    EXPECT_EQ(view->referenceCount(), 1);
    EXPECT_FALSE(container->addChild(view)) << "a view has one parent";
    EXPECT_FALSE(container->addChild(container)) << "nor may it hold itself";

    // Taking it out without dropping hands the reference to the caller.
    ASSERT_TRUE(container->removeChild(view, false));
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(view->parentView(), nullptr);
    EXPECT_FALSE(container->removeChild(view)) << "no longer a child";
    ASSERT_TRUE(container->addChild(view));

    container->dropReference();
    EXPECT_TRUE(destroyed) << "the container released its child with itself";
}

// The bitmap starts with one reference, held by the test for the editor. The leaf's background and
// the control each take one more, which makes 3. Closing the frame inside the block destroys the
// frame and each view, even with a focus view set and after a paint, and it brings the bitmap back
// down to 1.
TEST(Ownership, ClosingTheFrameReleasesEveryViewButBitmapsTheEditorHolds) {
    Log log;
    RecordingEditor editor(log);
    bool frameGone = false, innerGone = false, leafGone = false, controlGone = false;
    auto* bitmap = new CBitmap(ResourceRef("strip.png"));
    {
        // The destructor sets the flag, so frameGone turns true only once closeFrame has actually
        // destroyed the frame.
        struct WatchedFrame : CFrame {
            using CFrame::CFrame;
            bool* gone = nullptr;
            ~WatchedFrame() override { *gone = true; }
        };
        auto* frame =
            new WatchedFrame({0, 0, 100, 100}, nullptr, &editor, KYTGUI::createPlatformWindow);
        frame->gone = &frameGone;
        auto* inner = new ProbeContainer(log, "inner", {10, 10, 90, 90});
        inner->destroyed = &innerGone;
        auto* leaf = new ProbeView(log, "leaf", ViewRect{0, 0, 5, 5});
        leaf->destroyed = &leafGone;
        leaf->setBackgroundBitmap(bitmap);
        auto* control = new ProbeControl(log, "c", ViewRect{5, 5, 9, 9}, nullptr, 3, bitmap);
        control->destroyed = &controlGone;
        EXPECT_EQ(bitmap->referenceCount(), 3);
        inner->addChild(leaf);
        inner->addChild(control);
        frame->addChild(inner);
        frame->setFocusView(control);
        frame->idleFrame();
        frame->closeFrame();
    }
    EXPECT_TRUE(frameGone);
    EXPECT_TRUE(innerGone);
    EXPECT_TRUE(leafGone);
    EXPECT_TRUE(controlGone);
    EXPECT_EQ(bitmap->referenceCount(), 1) << "views dropped theirs, the editor's stays";
    bitmap->dropReference();
}

// setModalView takes a reference next to the creator's, which makes 2. A second modal view is
// refused while one is set. Clearing with nullptr gives that reference back, leaving 1. The test
// drops the creator references itself once closeFrame is done.
TEST(Ownership, ModalViewHasTheFramesOwnReference) {
    Log log;
    RecordingEditor editor(log);
    auto* frame = new CFrame({0, 0, 100, 100}, nullptr, &editor, KYTGUI::createPlatformWindow);
    auto* modal = new ProbeView(log, "m", ViewRect{0, 0, 50, 50});
    auto* other = new ProbeView(log, "o", ViewRect{0, 0, 50, 50});
    ASSERT_TRUE(frame->setModalView(modal));
    EXPECT_EQ(modal->referenceCount(), 2);
    EXPECT_FALSE(frame->setModalView(other)) << "one modal view at a time";
    ASSERT_TRUE(frame->setModalView(nullptr));
    EXPECT_EQ(modal->referenceCount(), 1);
    ASSERT_TRUE(frame->setModalView(other));
    frame->closeFrame(); // releases the modal view with the rest
    modal->dropReference();
    other->dropReference();
}

// The view closes the frame from inside its own mouse-down handler. onMouseDown must still return
// the handler's answer, kMouseHandled, on the way out.
TEST(Ownership, ClosingTheEditorFromInsideAnEventIsSafe) {
    Log log;
    RecordingEditor editor(log);
    struct Closer : ProbeView {
        using ProbeView::ProbeView;
        std::int32_t handleMouseDown(ViewPoint, ButtonState) override {
            frame()->closeFrame();
            return kMouseHandled;
        }
    };
    auto* frame = new CFrame({0, 0, 100, 100}, nullptr, &editor, KYTGUI::createPlatformWindow);
    frame->addChild(new Closer(log, "closer", ViewRect{0, 0, 50, 50}));
    EXPECT_EQ(frame->onMouseDown({10, 10}, kLeftButton), kMouseHandled);
    // The frame is gone now; AddressSanitizer reports any use of it above.
}

// isClass is true for the object's own class name and for each base name. It is false for siblings
// such as CControl on a frame, and for CKnob on a plain CControl.
TEST(Ownership, IsClassAnswersForTheClassAndItsBases) {
    Log log;
    RecordingEditor editor(log);
    auto* frame = new CFrame({0, 0, 10, 10}, nullptr, &editor, KYTGUI::createPlatformWindow);
    auto* control = new CControl({0, 0, 1, 1});
    const struct {
        const CBaseObject* object;
        const char* name;
        bool expected;
    } cases[] = {
        {frame, "CFrame", true},    {frame, "CViewContainer", true},
        {frame, "CView", true},     {frame, "CBaseObject", true},
        {frame, "CControl", false}, {control, "CControl", true},
        {control, "CView", true},   {control, "CViewContainer", false},
        {control, "CKnob", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.object->isClass(c.name), c.expected) << c.name;
    control->dropReference();
    frame->closeFrame();
}

} // namespace
} // namespace KYTGUI::Test
