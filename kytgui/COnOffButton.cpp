// Switching and drawing the two-state button.
#include "kytgui/COnOffButton.h"

#include "kytgui/CDrawContext.h"

#include <cmath>

namespace KYTGUI {

COnOffButton::COnOffButton(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                           CBitmap* background, std::int32_t style)
    : CControl(size, listener, tag, background), style_(style) {}

COnOffButton::~COnOffButton() = default;

void COnOffButton::drawView(CDrawContext& context) {
    if (CBitmap* bitmap = backgroundBitmap()) {
        const double half = std::floor(bitmap->height() / 2.0);
        // Only a value equal to the maximum shows the lower half. Its offset is half the bitmap's
        // height rounded down, so a 41-pixel bitmap gives 20.
        bitmap->drawInto(context, viewRect(), {0, currentValue() == maximum() ? half : 0});
    }
    markDirty(false);
}

void COnOffButton::toggle() {
    // The value is changed and redrawn before the listener hears of it, between the begin and the
    // end of the user edit.
    assignValue(currentValue() == maximum() ? minimum() : maximum());
    requestRedraw();
    beginUserEdit();
    reportValueChange();
    endUserEdit();
}

std::int32_t COnOffButton::handleMouseDown(ViewPoint, ButtonState state) {
    // Only the left button alone toggles, and no drag follows the click.
    if (!isLeftButtonOnly(state))
        return kMouseNotHandled;
    toggle();
    return kMouseHandledDontTrack;
}

std::int32_t COnOffButton::handleKeyDown(const EditorKeyCode& key) {
    if (key.virtualKey != VirtualKey::returnKey || key.modifiers != 0)
        return kKeyNotHandled;
    toggle();
    return kKeyHandled;
}

bool COnOffButton::fitToBitmap() {
    const CBitmap* bitmap = backgroundBitmap();
    if (!bitmap)
        return false;
    const ViewRect& r = viewRect();
    setViewRect(
        {r.left, r.top, r.left + bitmap->width(), r.top + std::floor(bitmap->height() / 2.0)});
    return true;
}

} // namespace KYTGUI
