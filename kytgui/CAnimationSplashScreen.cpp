// Fading the splash view in and out from the frame's idle.
#include "kytgui/CAnimationSplashScreen.h"

#include "kytgui/CDrawContext.h"
#include "kytgui/CFrame.h"

#include <algorithm>

namespace KYTGUI {

// The base receives the splash bitmap; the background given here is what drawView paints over this
// view's own rect.
CAnimationSplashScreen::CAnimationSplashScreen(const ViewRect& size, CControlListener* listener,
                                               std::int32_t tag, CBitmap* background,
                                               CBitmap* splashBitmap, const ViewRect& splashRect,
                                               ViewPoint splashOffset)
    : CSplashScreen(size, listener, tag, splashBitmap, splashRect, splashOffset) {
    setBackgroundBitmap(background);
}

CAnimationSplashScreen::~CAnimationSplashScreen() = default;

void CAnimationSplashScreen::drawView(CDrawContext& context) {
    if (CBitmap* background = backgroundBitmap())
        background->drawInto(context, viewRect(), backgroundOffset());
    // Clears the dirty state once the background is drawn, so the view is not redrawn until
    // something marks it again.
    markDirty(false);
}

void CAnimationSplashScreen::startFade(Fade fade) {
    CFrame* f = frame();
    // Without a frame there is no clock or idle, so no fade starts and fade_ keeps its old value.
    if (!f)
        return;
    fade_ = fade;
    fadeStart_ = f->currentTime();
    // Starting from the current alpha lets a fade that reverses one still running carry on from
    // where it is, without a jump.
    fadeFrom_ = splashView()->alpha();
    // onIdle keeps running until it removes the view itself, at the end of the fade or when the
    // fade is cancelled.
    f->addIdleView(this);
}

bool CAnimationSplashScreen::showSplash() {
    CSplashView* splash = splashView();
    splash->setMouseEnabled(true);
    // A fading splash starts fully transparent, so startFade then records 0 as the alpha the
    // fade-in begins from.
    splash->setAlpha(fades() ? 0 : 1);
    if (!CSplashScreen::showSplash())
        return false;
    if (fades())
        startFade(Fade::in);
    return true;
}

void CAnimationSplashScreen::closeSplash() {
    if (!fades() || !isSplashShown()) {
        fade_ = Fade::none;
        CSplashScreen::closeSplash();
        return;
    }
    // The value drops to the minimum and is reported at once, while the picture keeps fading out;
    // with the mouse off, clicks during the fade do not reach it.
    assignValue(minimum());
    splashView()->setMouseEnabled(false);
    startFade(Fade::out);
    reportValueChange();
}

void CAnimationSplashScreen::onIdle() {
    CFrame* f = frame();
    if (!f || fade_ == Fade::none) {
        if (f)
            f->removeIdleView(this);
        return;
    }
    const double elapsed = static_cast<double>(f->currentTime() - fadeStart_);
    // With an animation time of 500 and 250 elapsed, progress is 0.5 and curve 0.25, so a fade in
    // from 0 sets alpha 0.25.
    const double progress = std::clamp(elapsed / animationTime_, 0.0, 1.0);
    const float to = fade_ == Fade::in ? 1.0f : 0.0f;
    const double curve = progress * progress;
    splashView()->setAlpha(static_cast<float>(fadeFrom_ + (to - fadeFrom_) * curve));
    if (progress < 1)
        return;
    // The fade is cleared before removeSplash, so the removal sees no fade in progress.
    const Fade finished = fade_;
    fade_ = Fade::none;
    f->removeIdleView(this);
    if (finished == Fade::out)
        removeSplash(f);
}

} // namespace KYTGUI
