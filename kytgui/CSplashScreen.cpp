// Showing and closing the splash view.
#include "kytgui/CSplashScreen.h"

#include "kytgui/CFrame.h"

namespace KYTGUI {

CSplashScreen::CSplashScreen(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                             CBitmap* splashBitmap, const ViewRect& splashRect,
                             ViewPoint splashOffset)
    : CControl(size, listener, tag), splashView_(Shared<CSplashView>::adopt(new CSplashView(
                                         splashRect, this, splashBitmap, splashOffset))),
      splashRect_(splashRect) {}

CSplashScreen::~CSplashScreen() {
    // Cleared so the splash view, held through a shared pointer, reports no later click to this
    // destroyed screen.
    splashView_->setListener(nullptr);
}

void CSplashScreen::drawView(CDrawContext&) {
    markDirty(false);
}

bool CSplashScreen::isSplashShown() const {
    const CFrame* f = frame();
    return f && f->modalView() == splashView_.get();
}

void CSplashScreen::setSplashRect(const ViewRect& rect) {
    splashRect_ = rect;
    splashView_->setViewRect(rect);
}

void CSplashScreen::setSplashOffset(ViewPoint offset) {
    splashView_->setBackgroundOffset(offset);
    splashView_->markDirty(true);
}

void CSplashScreen::setSplashBitmap(CBitmap* bitmap) {
    splashView_->setBackgroundBitmap(bitmap);
}

std::int32_t CSplashScreen::handleMouseDown(ViewPoint, ButtonState state) {
    if (!isLeftButtonOnly(state))
        return kMouseNotHandled;
    // The click toggles the value: from anything but the maximum it goes to the maximum, and from
    // the maximum back to the minimum.
    assignValue(currentValue() != maximum() ? maximum() : minimum());
    // Only the step up shows the splash; a click that toggles down changes the value without
    // reporting it.
    if (currentValue() == maximum()) {
        if (showSplash())
            reportValueChange();
        else
            assignValue(minimum()); // nothing shows, so the next click tries again
    }
    return kMouseHandledDontTrack;
}

bool CSplashScreen::showSplash() {
    CFrame* f = frame();
    if (!f)
        return false;
    // Reapplied from splashRect_ on every showing, with false passed so no redraw is requested
    // here.
    splashView_->setViewRect(splashRect_, false);
    return f->setModalView(splashView_.get());
}

void CSplashScreen::controlValueChanged(CControl* control) {
    if (control == splashView_.get())
        closeSplash();
}

void CSplashScreen::closeSplash() {
    assignValue(minimum());
    if (isSplashShown()) {
        // The redraw is requested while the splash view is still the frame's modal view, before it
        // is taken down.
        splashView_->requestRedraw();
        frame()->setModalView(nullptr);
    }
    // Reported even when no splash was shown, so the listener hears the minimum after every close.
    reportValueChange();
}

void CSplashScreen::removeSplash(CFrame* f) {
    if (f && f->modalView() == splashView_.get())
        f->setModalView(nullptr);
}

void CSplashScreen::attachTo(CViewContainer* parent, CFrame* frame) {
    // Read before the base call, which changes what frame() returns.
    CFrame* before = this->frame();
    CControl::attachTo(parent, frame);
    // Only moving away from a frame it had matters: the old frame loses the splash, and the value
    // is reset so the next click shows it again.
    if (before && before != frame) {
        removeSplash(before);
        assignValue(minimum());
    }
}

} // namespace KYTGUI
