// Value semantics of controls, the order in which edits are reported, and the drags, wheel
// turns and arrow keys that make them.
#include "kytgui/CControl.h"

#include "kytgui/CFrame.h"

#include <algorithm>
#include <cmath>

namespace KYTGUI {
namespace {

// +1 for Right and Up, -1 for Left and Down, 0 for any other key.
int arrowDirection(VirtualKey key) {
    switch (key) {
    case VirtualKey::right:
    case VirtualKey::up:
        return 1;
    case VirtualKey::left:
    case VirtualKey::down:
        return -1;
    default:
        return 0;
    }
}

} // namespace

CControl::CControl(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                   CBitmap* background)
    : CView(size), listener_(listener), tag_(tag) {
    setBackgroundBitmap(background);
    setMouseEnabled(true);
    // Calls the base directly; the marker the control override would set is chosen on the next
    // line instead.
    CView::markDirty(true);
    previousValue_ = 1; // the bitmap above marked it dirty its own way
}

CControl::~CControl() = default;

void CControl::assignValue(float value) {
    // A NaN would fail every comparison below, so it is dropped before it can be stored.
    if (std::isnan(value))
        return;
    // Not std::clamp: a minimum above the maximum must not be undefined behaviour.
    value = std::max(minimum_, std::min(value, maximum_));
    // An unchanged value broadcasts nothing, so assigning the current value is silent.
    if (value == value_)
        return;
    value_ = value;
    broadcast(kMessageValueChanged);
}

void CControl::assignNormalized(float x) {
    if (std::isnan(x))
        return;
    x = std::max(0.0f, std::min(x, 1.0f));
    // With a range of -12 to 12, x = 0.25 assigns -12 + 24 * 0.25 = -6.
    assignValue(minimum_ + (maximum_ - minimum_) * x);
}

float CControl::normalizedValue() const {
    const float range = maximum_ - minimum_;
    // A value of 3 in -12 to 12 gives 15 / 24 = 0.625; a zero range answers 0 instead of dividing
    // by zero.
    return range == 0 ? 0 : (value_ - minimum_) / range;
}

void CControl::clampValue() {
    // The same max and min order as assignValue, but with no broadcast.
    value_ = std::max(minimum_, std::min(value_, maximum_));
}

void CControl::reportValueChange() {
    if (listener_)
        listener_->controlValueChanged(this);
    broadcast(kMessageValueChanged);
}

void CControl::beginUserEdit() {
    if (listener_)
        listener_->controlEditBegins(this);
    broadcast(kMessageBeginEdit);
    // The frame hears last when an edit begins; endUserEdit calls it first, so the host's edit
    // encloses both listener messages.
    if (CFrame* f = frame())
        f->beginEdit(tag_);
}

void CControl::endUserEdit() {
    if (CFrame* f = frame())
        f->endEdit(tag_);
    if (listener_)
        listener_->controlEditEnds(this);
    broadcast(kMessageEndEdit);
}

void CControl::assignTag(std::int32_t tag) {
    if (listener_)
        listener_->controlTagChanging(this);
    // The tag changes between the two pairs of messages, so those told before see the old tag and
    // those told after the new one.
    broadcast(kMessageTagWillChange);
    tag_ = tag;
    if (listener_)
        listener_->controlTagChanged(this);
    broadcast(kMessageTagDidChange);
}

bool CControl::needsRedraw() const {
    // The control counts as changed whenever its value differs from the one recorded when it was
    // last marked.
    return previousValue_ != value_ || CView::needsRedraw();
}

void CControl::markDirty(bool dirty) {
    if (dirty)
        previousValue_ = value_ == -1 ? 0 : -1;
    else
        previousValue_ = value_;
    CView::markDirty(dirty);
}

void CControl::drawView(CDrawContext& context) {
    if (CBitmap* bitmap = backgroundBitmap())
        bitmap->drawInto(context, viewRect(), backgroundOffset_);
    markDirty(false);
}

bool CControl::resetToDefaultOnClick(ButtonState state) {
    // The modifiers must be exactly Control: Control with Shift does not reset.
    if (!isLeftButtonOnly(state) || (state & kModifierBits) != kControl)
        return false;
    if (value_ != defaultValue_) {
        // This method brackets its own change, so a reset reached through beginDrag runs inside
        // the edit that beginDrag began.
        beginUserEdit();
        assignValue(defaultValue_);
        reportValueChange();
        endUserEdit();
    }
    return true;
}

std::int32_t CControl::beginDrag(ViewPoint where, ButtonState state, ControlClick controlClick) {
    if (!isLeftButtonOnly(state))
        return kMouseNotHandled;
    beginUserEdit();
    if (controlClick == ControlClick::resetsToDefault && resetToDefaultOnClick(state)) {
        endUserEdit();
        return kMouseHandledDontTrack;
    }
    // Set before onDragStart so the move sent next passes handleMouseMoved's dragging_ check.
    dragging_ = true;
    if (onDragStart(where, state))
        handleMouseMoved(where, state);
    return kMouseHandled;
}

bool CControl::onDragStart(ViewPoint, ButtonState) {
    return true;
}

void CControl::onDragMove(ViewPoint, ButtonState) {}

void CControl::onDragEnd(ViewPoint) {}

std::int32_t CControl::handleMouseMoved(ViewPoint where, ButtonState state) {
    if (!dragging_)
        return kMouseNotHandled;
    // Moves without the left button are consumed but do not reach onDragMove.
    if (state & kLeftButton)
        onDragMove(where, state);
    return kMouseHandled;
}

std::int32_t CControl::handleMouseUp(ViewPoint where, ButtonState) {
    if (!dragging_)
        return kMouseNotHandled;
    // Cleared before onDragEnd, so moves or a second release after it are not handled.
    dragging_ = false;
    onDragEnd(where);
    endUserEdit();
    return kMouseHandled;
}

void CControl::reportDragChange(float before) {
    // Reports without an edit bracket: it runs inside the drag's edit begun by beginDrag.
    if (value_ == before)
        return;
    reportValueChange();
    requestRedraw();
}

void CControl::stepValue(float notches, bool fine) {
    const float before = value_;
    // At normalised 0.5 with an increment of 0.1, one fine notch moves to 0.51; past either end
    // the value is clamped and so unchanged.
    assignNormalized(normalizedValue() + notches * (wheelIncrement_ * (fine ? 0.1f : 1.0f)));
    if (value_ == before)
        return;
    // Each step that changes the value is a full edit of its own: begin, report, end.
    requestRedraw();
    beginUserEdit();
    reportValueChange();
    endUserEdit();
}

std::int32_t CControl::stepOnArrowKey(const EditorKeyCode& key) {
    const int direction = arrowDirection(key.virtualKey);
    if (direction == 0)
        return kKeyNotHandled;
    // Shift makes the step fine, a tenth of the wheel increment.
    stepValue(static_cast<float>(direction), key.modifiers & kKeyShift);
    return kKeyHandled;
}

} // namespace KYTGUI
