// Splash screens: showing the picture as the modal view, closing it, and the fade.
#include "kytgui/CAnimationSplashScreen.h"
#include "tests/kytgui/ControlFixture.h"

namespace KYTGUI::Test {
namespace {

// A hot area at (10, 10) whose picture covers x 100..108 from row 50 of the strip: frame 5
// shows at the top of the picture.
class Splash : public ControlTest {
protected:
    Shared<CBitmap> strip = loadBitmap("frames30.png");
    // The place where the picture appears when shown: x 100..108 over the frame's full 100-pixel
    // height.
    const ViewRect splashRect{100, 0, 108, 100};
};

TEST_F(Splash, AClickShowsThePictureAndAClickOnItClosesIt) {
    auto* splash =
        add(new CSplashScreen({10, 10, 50, 30}, &listener, 7, strip.get(), splashRect, {0, 50}));
    // Before any click, nothing is painted at the picture's place.
    EXPECT_EQ(pixel(102, 2), kBlack);
    // The press answers kMouseHandledDontTrack, so no move or release follows it. Showing the
    // picture sets the value to 1 and reports it.
    EXPECT_EQ(frame->onMouseDown({20, 20}, kLeftButton), kMouseHandledDontTrack);
    EXPECT_EQ(frame->modalView(), splash->splashView());
    EXPECT_EQ(splash->currentValue(), 1);
    EXPECT_EQ(reports(), (Log{"valueChanged 7 1"}));
    EXPECT_EQ(stripFrameOf(pixel(102, 2)), 5);
    EXPECT_EQ(pixel(20, 20), kBlack) << "the hot area draws nothing";

    log.clear();
    // While the picture is modal, a click on the hot area does not reach it: nothing closes and
    // nothing is reported.
    click({20, 20});
    EXPECT_EQ(frame->modalView(), splash->splashView()) << "only the picture takes clicks now";
    EXPECT_TRUE(reports().empty());
    // A click inside splashRect closes the picture and sets the value back to 0.
    click({104, 50});
    EXPECT_EQ(frame->modalView(), nullptr);
    EXPECT_EQ(splash->currentValue(), 0);
    EXPECT_EQ(reports(), (Log{"valueChanged 7 0"}));
    EXPECT_EQ(pixel(102, 2), kBlack);
}

TEST_F(Splash, AnotherModalViewKeepsItClosedAndSilent) {
    auto* splash =
        add(new CSplashScreen({10, 10, 50, 30}, &listener, 7, strip.get(), splashRect, {}));
    auto* other = new ProbeView(log, "other", ViewRect{150, 0, 160, 10});
    ASSERT_TRUE(frame->setModalView(other));
    other->dropReference();
    // The splash is called directly because the frame would send the click to the modal view.
    // Finding another modal view in place, the splash neither shows its picture nor changes its
    // value.
    splash->handleMouseDown({20, 20}, kLeftButton); // as the hot area would see a click
    EXPECT_EQ(splash->currentValue(), 0) << "so the next click tries again";
    EXPECT_TRUE(reports().empty());
    frame->setModalView(nullptr);
    click({20, 20});
    EXPECT_EQ(frame->modalView(), splash->splashView());
}

TEST_F(Splash, LeavingTheFrameTakesThePictureDown) {
    auto* splash =
        add(new CSplashScreen({10, 10, 50, 30}, &listener, 7, strip.get(), splashRect, {}));
    click({20, 20});
    ASSERT_EQ(frame->modalView(), splash->splashView());
    // Removing the splash from the frame also ends its modal picture, so a later press where the
    // picture was reaches nothing.
    frame->removeChild(splash);
    EXPECT_EQ(frame->modalView(), nullptr);
    EXPECT_EQ(frame->onMouseDown({104, 50}, kLeftButton), kMouseNotHandled);
}

TEST_F(Splash, PictureFadesInAndOutWithTheSquareOfTheProgress) {
    auto* splash = add(new CAnimationSplashScreen({10, 10, 50, 30}, &listener, 7, nullptr,
                                                  strip.get(), splashRect, {}));
    EXPECT_EQ(splash->animationTime(), 500u);
    CView* picture = splash->splashView();
    // The fixture's clock is set before the click so that the fade starts at 1000.
    now = 1000;
    click({20, 20});
    EXPECT_EQ(picture->alpha(), 0);
    EXPECT_EQ(reports(), (Log{"valueChanged 7 1"}));
    const struct {
        std::uint64_t at;
        float alpha;
    } fadeIn[] = {{1100, 0.04f}, {1250, 0.25f}, {1400, 0.64f}, {1500, 1}, {1600, 1}};
    // Fade-in alpha is the square of the progress over 500 ms. At 1100, 100 / 500 = 0.2 gives
    // 0.04; at 1400, 0.8 gives 0.64; from 1500 on it stays at 1.
    for (const auto& step : fadeIn) {
        now = step.at;
        frame->idleFrame();
        EXPECT_FLOAT_EQ(picture->alpha(), step.alpha) << step.at;
    }
    EXPECT_FALSE(splash->isFading());

    log.clear();
    now = 2000;
    click({104, 50});
    EXPECT_EQ(splash->currentValue(), 0);
    EXPECT_EQ(reports(), (Log{"valueChanged 7 0"}));
    // The closing click takes mouse input away from the picture at once, although the picture
    // stays modal until the fade ends.
    EXPECT_FALSE(picture->isMouseEnabled());
    const struct {
        std::uint64_t at;
        float alpha;
        bool shown;
    } fadeOut[] = {{2250, 0.75f, true}, {2400, 0.36f, true}, {2500, 0, false}};
    // Fade-out alpha is 1 minus the squared progress. At 2250, 1 − 0.5² = 0.75; at 2400, 1 − 0.8²
    // = 0.36; at 2500 it reaches 0 and the picture leaves the modal slot.
    for (const auto& step : fadeOut) {
        now = step.at;
        frame->idleFrame();
        EXPECT_FLOAT_EQ(picture->alpha(), step.alpha) << step.at;
        EXPECT_EQ(frame->modalView() == picture, step.shown) << step.at;
        click({104, 50}); // clicks while fading out change nothing
        // The log is not cleared inside the loop, so the one report from the closing click must
        // remain the only one.
        EXPECT_EQ(reports(), (Log{"valueChanged 7 0"}));
    }

    click({20, 20});
    EXPECT_TRUE(picture->isMouseEnabled()) << "shown again, it takes clicks again";
    EXPECT_EQ(picture->alpha(), 0);
}

TEST_F(Splash, OtherAnimationsShowAndCloseAtOnceAndTheHotAreaShowsItsBitmap) {
    auto* splash = add(new CAnimationSplashScreen({10, 10, 18, 20}, &listener, 7, strip.get(),
                                                  strip.get(), splashRect, {}));
    // With animation index 1 the picture shows at full alpha at once and closes on the first
    // click, without a fade. Here the hot area has the strip as its bitmap and shows frame 0.
    splash->setAnimationIndex(1);
    EXPECT_EQ(stripFrameOf(pixel(12, 12)), 0);
    click({12, 12});
    EXPECT_EQ(splash->splashView()->alpha(), 1);
    // Without an offset the picture starts at row 0 of the strip, so frame 0 shows at its top.
    EXPECT_EQ(stripFrameOf(pixel(102, 2)), 0);
    click({104, 50});
    EXPECT_EQ(frame->modalView(), nullptr);
}

} // namespace
} // namespace KYTGUI::Test
