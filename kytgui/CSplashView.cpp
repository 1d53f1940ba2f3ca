// The splash view reports a click and nothing else.
#include "kytgui/CSplashView.h"

namespace KYTGUI {

CSplashView::CSplashView(const ViewRect& size, CControlListener* listener, CBitmap* bitmap,
                         ViewPoint offset)
    : CControl(size, listener, -1, bitmap) {
    setBackgroundOffset(offset);
}

CSplashView::~CSplashView() = default;

std::int32_t CSplashView::handleMouseDown(ViewPoint, ButtonState state) {
    if (!isLeftButtonOnly(state))
        return kMouseNotHandled;
    reportValueChange();
    return kMouseHandledDontTrack;
}

} // namespace KYTGUI
