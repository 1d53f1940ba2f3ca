// The momentary button's press, release and drawing.
#include "kytgui/CKickButton.h"

namespace KYTGUI {

// The frame height is taken from the button's height, so each bitmap frame is exactly one button
// tall.
CKickButton::CKickButton(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                         CBitmap* background, ViewPoint offset)
    : CKickButton(size, listener, tag, size.height(), background, offset) {}

CKickButton::CKickButton(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                         double frameHeight, CBitmap* background, ViewPoint offset)
    : CControl(size, listener, tag, background), IMultiBitmapControl(frameHeight, background) {
    setBackgroundOffset(offset);
}

CKickButton::~CKickButton() = default;

void CKickButton::setBackgroundBitmap(CBitmap* bitmap) {
    CControl::setBackgroundBitmap(bitmap);
    // The frame count is worked out again from the new bitmap.
    deriveFrameCount(bitmap);
}

bool CKickButton::fitToBitmap() {
    return fitToFrame(*this);
}

void CKickButton::drawView(CDrawContext& context) {
    // Frame 1 shows the button pressed (the value at maximum); any other value shows frame 0.
    drawFrame(context, *this, currentValue() == maximum() ? 1 : 0, backgroundOffset());
    markDirty(false);
}

void CKickButton::show(float value) {
    // A redraw is requested only when the stored value really changed.
    const float before = currentValue();
    assignValue(value);
    if (currentValue() != before)
        requestRedraw();
}

std::int32_t CKickButton::handleMouseDown(ViewPoint where, ButtonState state) {
    return beginDrag(where, state, ControlClick::drags);
}

void CKickButton::onDragMove(ViewPoint where, ButtonState) {
    // Dragging out of the button shows it released, and dragging back in shows it pressed again.
    show(viewRect().contains(where) ? maximum() : minimum());
}

void CKickButton::onDragEnd(ViewPoint) {
    // Released inside, the listener gets the pressed value and then the minimum. Released outside,
    // the value is already the minimum, so only the final report is sent.
    if (currentValue() != minimum())
        reportValueChange();
    show(minimum());
    reportValueChange();
}

std::int32_t CKickButton::handleKeyDown(const EditorKeyCode& key) {
    // Only Return with no modifiers is handled here. keyHeld_ makes the auto-repeated presses
    // report once and open a single user edit.
    if (key.virtualKey != VirtualKey::returnKey || key.modifiers != 0)
        return kKeyNotHandled;
    // Auto-repeat sends more presses while the key is held: one edit for them all.
    if (currentValue() != maximum() && !keyHeld_) {
        keyHeld_ = true;
        beginUserEdit();
        show(maximum());
        reportValueChange();
    }
    return kKeyHandled;
}

std::int32_t CKickButton::handleKeyUp(const EditorKeyCode& key) {
    if (key.virtualKey != VirtualKey::returnKey || key.modifiers != 0)
        return kKeyNotHandled;
    // A release without a matching press here still counts as handled, but nothing is reported.
    if (!keyHeld_)
        return kKeyHandled; // the press went elsewhere: nothing to release
    keyHeld_ = false;
    show(minimum());
    reportValueChange();
    // endUserEdit closes the edit opened on the press, after the release value has been reported.
    endUserEdit();
    return kKeyHandled;
}

} // namespace KYTGUI
