// The redraw cycle: what idle invalidates, what painting draws, and the marks it clears.
#include "kytgui/CDrawContext.h"
#include "tests/kytgui/Pixels.h"
#include "tests/kytgui/TestViews.h"

namespace KYTGUI::Test {
namespace {

// Three views are added and one idle runs, so each test starts after the first full paint.
class Redraw : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        left = add(frame, new ProbeView(log, "left", ViewRect{0, 0, 50, 50}));
        right = add(frame, new ProbeView(log, "right", ViewRect{100, 0, 150, 50}));
        control = add(frame, new ProbeControl(log, "c", ViewRect{0, 60, 20, 80}));
        frame->idleFrame();
    }
    // The counters are zeroed so that later checks count only the draws of the following idle.
    void resetDraws() { left->draws = right->draws = control->draws = 0; }

    ProbeView* left = nullptr;
    ProbeView* right = nullptr;
    ProbeControl* control = nullptr;
};

// The frame is 200 by 100, and the first idle paints all of it and clears every redraw mark. A
// second idle with nothing marked paints an empty area and draws no view.
TEST_F(Redraw, FirstIdlePaintsEverythingAndClearsTheMarks) {
    EXPECT_EQ(window().lastPaintedArea(), (ViewRect{0, 0, 200, 100}));
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(control->draws, 1);
    for (const CView* v :
         {static_cast<CView*>(frame), static_cast<CView*>(left), static_cast<CView*>(control)})
        EXPECT_FALSE(v->needsRedraw());
    resetDraws();
    frame->idleFrame();
    EXPECT_TRUE(window().lastPaintedArea().isEmpty()) << "nothing changed, nothing painted";
    EXPECT_EQ(left->draws + right->draws + control->draws, 0);
}

// Both markDirty and a new control value mark a view. Only the two marked views are drawn, and
// they lose their marks.
TEST_F(Redraw, OnlyWhatIsDirtyIsPainted) {
    resetDraws();
    right->markDirty();
    control->assignValue(0.7f);
    frame->idleFrame();
    EXPECT_EQ(right->draws, 1);
    EXPECT_EQ(control->draws, 1);
    EXPECT_EQ(left->draws, 0);
    EXPECT_FALSE(right->needsRedraw());
    EXPECT_FALSE(control->needsRedraw());
}

// Both hidden views get their areas repainted, so the painted area {0, 0, 150, 50} spans left's
// 0..50 and right's 100..150. Right is not drawn, so its mark stays.
TEST_F(Redraw, HiddenViewsAreNeitherInvalidatedNorDrawn) {
    resetDraws();
    right->markDirty();
    right->setVisible(false); // what it covered is repainted
    left->setVisible(false);
    frame->idleFrame();
    EXPECT_EQ(right->draws, 0);
    EXPECT_TRUE(right->needsRedraw()) << "stays marked until it is drawn";
    EXPECT_EQ(window().lastPaintedArea(), (ViewRect{0, 0, 150, 50}));
}

TEST_F(Redraw, RequestRedrawInvalidatesOnlyAttachedVisibleViews) {
    right->requestRedraw();
    EXPECT_TRUE(window().hasInvalidArea());
    frame->idleFrame();

    // A view that is not attached to a frame has no window to invalidate. A hidden view that asks
    // for a redraw leaves the window with no invalid area either.
    auto* loose = new ProbeView(log, "loose", ViewRect{0, 0, 10, 10});
    loose->requestRedraw(); // not in a frame: nothing to do
    right->setVisible(false);
    frame->idleFrame();
    right->requestRedraw();
    EXPECT_FALSE(window().hasInvalidArea());
    loose->dropReference();
}

// Alpha is multiplied along the tree, so 0.5 for the box times 0.5 for inner gives 0.25. A view
// with an alpha of 0 is never drawn. When it is marked, its 10 by 10 rect is repainted once, for
// what lies under it, and the next idle paints nothing.
TEST_F(Redraw, AlphaMultipliesDownTheTreeAndZeroSkipsTheView) {
    auto* box = add(frame, new CViewContainer({0, 0, 200, 100}));
    box->setTransparent(true);
    box->setAlpha(0.5f);
    auto* inner = add(box, new ProbeView(log, "inner", ViewRect{0, 0, 10, 10}));
    inner->setAlpha(0.5f);
    auto* invisible = add(box, new ProbeView(log, "zero", ViewRect{0, 0, 10, 10}));
    invisible->setAlpha(0);
    frame->idleFrame();
    EXPECT_FLOAT_EQ(inner->drawnAlpha, 0.25f);
    EXPECT_EQ(invisible->draws, 0);

    invisible->markDirty();
    frame->idleFrame();
    EXPECT_EQ(window().lastPaintedArea(), (ViewRect{0, 0, 10, 10})) << "what lies under it";
    frame->idleFrame();
    EXPECT_TRUE(window().lastPaintedArea().isEmpty()) << "once, not at every idle";
}

// The fill covers the whole rect, including the corner pixel 199,99. Pixel 159 lies just left of
// it and shows the black backing. Once the box is transparent, the same area shows black again.
TEST_F(Redraw, ContainersFillTheirColourUnlessTransparent) {
    auto* box = add(frame, new CViewContainer({160, 60, 200, 100}));
    box->setBackgroundColor({10, 200, 30, 255});
    frame->idleFrame();
    cairo_surface_t* image = window().backingImage();
    EXPECT_EQ(pixelAt(image, 170, 70), (Pixel{10, 200, 30, 255}));
    EXPECT_EQ(pixelAt(image, 199, 99), (Pixel{10, 200, 30, 255}));
    EXPECT_EQ(pixelAt(image, 159, 70), (Pixel{0, 0, 0, 255}));

    box->setTransparent(true);
    frame->idleFrame();
    EXPECT_EQ(pixelAt(image, 170, 70), (Pixel{0, 0, 0, 255}));
}

// Spill fills 200 by 100, but its drawing is clipped to its 10 by 10 rect. 165,65 turns white,
// while 175,65 just outside stays black.
TEST_F(Redraw, ViewsAreClippedToTheirRect) {
    struct Spill : CView {
        using CView::CView;
        void drawView(CDrawContext& context) override {
            context.setFillColor({255, 255, 255, 255});
            context.drawRect({0, 0, 200, 100}, DrawStyle::filled);
        }
    };
    add(frame, new Spill({160, 60, 170, 70}));
    frame->idleFrame();
    cairo_surface_t* image = window().backingImage();
    EXPECT_EQ(pixelAt(image, 165, 65), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(image, 175, 65), (Pixel{0, 0, 0, 255}));
}

// The frame asks the editor first. A refusal returns false and keeps the 200 by 100 rect. An
// approval resizes both the rect and the backing image.
TEST_F(Redraw, ResizingAsksTheEditor) {
    editor.approve = false;
    EXPECT_FALSE(frame->setFrameSize(300, 120));
    EXPECT_EQ(frame->viewRect(), (ViewRect{0, 0, 200, 100}));
    editor.approve = true;
    EXPECT_TRUE(frame->setFrameSize(300, 120));
    EXPECT_EQ(frame->viewRect(), (ViewRect{0, 0, 300, 120}));
    EXPECT_EQ(cairo_image_surface_get_width(window().backingImage()), 300);
}

} // namespace
} // namespace KYTGUI::Test
