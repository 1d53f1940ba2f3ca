// Drawing the numeric display and the drags that change it.
#include "synth-editor/CDigit.h"

#include "synth/engine/ProgramParameters.h"

#include <algorithm>
#include <cmath>

namespace Halvern {

using namespace KYTGUI;

// The digit strip goes to the control as its background bitmap, which drawView reads back. The
// shown range starts at the field defaults until setShownRange changes it.
CDigit::CDigit(const ViewRect& size, CControlListener* listener, std::int32_t tag, CBitmap* digits,
               std::int32_t digitCount)
    : CControl(size, listener, tag, digits), digitCount_(digitCount) {}

CDigit::~CDigit() = default;

// Only the numbers change, not the value, so the same value shows a different number afterwards.
// The control is marked for redrawing.
void CDigit::setShownRange(std::int32_t minimum, std::int32_t maximum) {
    shownMinimum_ = minimum;
    shownMaximum_ = maximum;
    markDirty();
}

// A value of 1 or more shows the maximum at once. A range with no width shows the minimum for any
// lower value. Only otherwise is the value stepped across the span, so range 1..16 with value 1
// gives 16 without stepping.
std::int32_t CDigit::shownNumber() const {
    if (currentValue() >= 1 || shownMaximum_ <= shownMinimum_)
        return currentValue() >= 1 ? shownMaximum_ : shownMinimum_;
    return shownMinimum_ + steppedValue(currentValue(), shownMaximum_ - shownMinimum_);
}

// This is the linear inverse of the shown range: with range 1..16, number 4 gives 3 / 15 = 0.2. A
// range with no width gives 0 instead of dividing by zero.
float CDigit::valueOf(std::int32_t number) const {
    if (shownMaximum_ <= shownMinimum_)
        return 0;
    return static_cast<float>(number - shownMinimum_) /
           static_cast<float>(shownMaximum_ - shownMinimum_);
}

void CDigit::drawView(CDrawContext& context) {
    if (CBitmap* digits = backgroundBitmap()) {
        const ViewRect& r = viewRect();
        // With 3 digits, 42 draws 2 at position 2, 4 at position 1 and 0 at position 0, each at
        // left + 13 * position, cut from x = 10 * digit in the strip. Digits above digitCount_ are
        // not drawn. The clamp keeps a negative remainder inside the strip.
        std::int32_t rest = shownNumber();
        // Least significant first, from the right; leading zeros fill the left.
        for (std::int32_t position = digitCount_ - 1; position >= 0; --position) {
            const std::int32_t digit = std::clamp(rest % 10, 0, 9);
            rest /= 10;
            const double x = r.left + position * kDigitSpacing;
            digits->drawInto(context, {x, r.top, x + kDigitWidth, r.top + kDigitHeight},
                             {digit * kDigitWidth, 0});
        }
    }
    markDirty(false);
}

std::int32_t CDigit::handleMouseDown(ViewPoint where, ButtonState state) {
    if (!isMouseEnabled())
        return kMouseHandledDontTrack;
    // A double click is two clicks here: each one starts its own drag.
    state &= ~kDoubleClick;
    // The whole state must match after the double-click bit is cleared, so any other button or
    // modifier combination does nothing.
    if (state == (kLeftButton | kAlt)) {
        const float before = currentValue();
        assignValue(defaultValue());
        // A reset that finds the value already at its default reports no change.
        if (currentValue() != before)
            reportDragChange(before);
        return kMouseHandledDontTrack;
    }
    // onDragStart and onDragMove ignore the button state, so a Shift drag steps the same way as a
    // plain one.
    if (state == kLeftButton || state == (kLeftButton | kShift))
        return beginDrag(where, state, ControlClick::drags);
    return kMouseHandledDontTrack;
}

// With 3 digits, a pointer 15 pixels right of the left edge is at position floor(15 / 13) = 1, the
// tens, so the multiplier is 10. A pointer left of the view clamps to position 0, giving 100.
std::int32_t CDigit::stepMultiplierAt(double x) const {
    // The digit drawn under the pointer; left and right of the digits count as the outer ones.
    const auto position =
        std::clamp(static_cast<std::int32_t>(std::floor((x - viewRect().left) / kDigitSpacing)), 0,
                   digitCount_ - 1);
    std::int32_t multiplier = 1;
    for (std::int32_t i = position + 1; i < digitCount_; ++i)
        multiplier *= 10;
    return multiplier;
}

bool CDigit::onDragStart(ViewPoint where, ButtonState) {
    // The drag starts from the number on display, and every later step counts from that start, not
    // from the previous move. A view 20 high gives 10 pixels per step, and never less than 1.
    startNumber_ = currentNumber_ = shownNumber();
    startY_ = where.y;
    stepHeight_ = std::max(1.0, std::floor(viewRect().height() / 2));
    stepMultiplier_ = stepMultiplierAt(where.x);
    return true;
}

void CDigit::onDragMove(ViewPoint where, ButtonState) {
    // Upwards counts up; the number follows the pointer back as well.
    const auto steps = static_cast<std::int32_t>(std::trunc((startY_ - where.y) / stepHeight_));
    const std::int32_t number =
        std::max(shownMinimum_, std::min(startNumber_ + steps * stepMultiplier_, shownMaximum_));
    // Only a changed number is assigned and reported, so pointer moves within one step send
    // nothing.
    if (number == currentNumber_)
        return;
    currentNumber_ = number;
    const float before = currentValue();
    assignValue(valueOf(number));
    reportDragChange(before);
}

} // namespace Halvern
