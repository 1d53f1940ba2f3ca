// Value semantics of controls and the order in which edits are reported.
#include "kytgui/CControl.h"

#include "kytgui/CFrame.h"

#include <algorithm>
#include <cmath>

namespace KYTGUI {

CControl::CControl(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                   CBitmap* background)
    : CView(size), listener_(listener), tag_(tag) {
    setBackgroundBitmap(background);
    setMouseEnabled(true);
    CView::markDirty(true);
    previousValue_ = 1; // the bitmap above marked it dirty its own way
}

CControl::~CControl() = default;

void CControl::assignValue(float value) {
    if (std::isnan(value))
        return;
    // Not std::clamp: a minimum above the maximum must not be undefined behaviour.
    value = std::max(minimum_, std::min(value, maximum_));
    if (value == value_)
        return;
    value_ = value;
    broadcast(kMessageValueChanged);
}

void CControl::assignNormalized(float x) {
    if (std::isnan(x))
        return;
    x = std::max(0.0f, std::min(x, 1.0f));
    assignValue(minimum_ + (maximum_ - minimum_) * x);
}

float CControl::normalizedValue() const {
    const float range = maximum_ - minimum_;
    return range == 0 ? 0 : (value_ - minimum_) / range;
}

void CControl::clampValue() {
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
    broadcast(kMessageTagWillChange);
    tag_ = tag;
    if (listener_)
        listener_->controlTagChanged(this);
    broadcast(kMessageTagDidChange);
}

bool CControl::needsRedraw() const {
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
    if (!isLeftButtonOnly(state) || (state & kModifierBits) != kControl)
        return false;
    if (value_ != defaultValue_) {
        beginUserEdit();
        assignValue(defaultValue_);
        reportValueChange();
        endUserEdit();
    }
    return true;
}

} // namespace KYTGUI
