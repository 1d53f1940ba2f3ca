// Knob geometry, drawing and the two ways of dragging it.
#include "kytgui/CKnob.h"

#include "kytgui/CDrawContext.h"
#include "kytgui/CFrame.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace KYTGUI {
namespace {

constexpr double kPi = std::numbers::pi;

// With a handle bitmap the inset is half its width plus 2.5, so the bitmap's edge stays 2.5 pixels
// inside the radius. A 10-pixel bitmap gives 7.5, and on a 40-pixel knob its centre then travels
// 12.5 pixels from the middle. Line handles end 3 pixels inside.
double defaultValueInset(const CBitmap* handle) {
    return handle ? handle->width() / 2.0 + 2.5 : 3;
}

} // namespace

CKnob::CKnob(const ViewRect& size, CControlListener* listener, std::int32_t tag,
             CBitmap* background, CBitmap* handle, ViewPoint offset, std::uint32_t drawStyle)
    : CControl(size, listener, tag, background), drawStyle_(drawStyle),
      handleBitmap_(Shared<CBitmap>::retainOf(handle)), valueInset_(defaultValueInset(handle)) {
    setBackgroundOffset(offset);
}

CKnob::~CKnob() = default;

// Each setter below stores its value without checking it and marks the view dirty, so the next
// draw uses it.
void CKnob::setDrawStyle(std::uint32_t style) {
    drawStyle_ = style;
    markDirty(true);
}
void CKnob::setCoronaColor(RgbaColor color) {
    coronaColor_ = color;
    markDirty(true);
}
void CKnob::setHandleShadowColor(RgbaColor color) {
    handleShadowColor_ = color;
    markDirty(true);
}
void CKnob::setHandleColor(RgbaColor color) {
    handleColor_ = color;
    markDirty(true);
}
void CKnob::setHandleLineWidth(double width) {
    handleLineWidth_ = width;
    markDirty(true);
}
void CKnob::setCoronaInset(double inset) {
    coronaInset_ = inset;
    markDirty(true);
}
void CKnob::setHandleBitmap(CBitmap* bitmap) {
    handleBitmap_ = Shared<CBitmap>::retainOf(bitmap);
    // Replacing the bitmap also replaces any inset set earlier, so setValueInset must come after
    // this call if it is to last.
    valueInset_ = defaultValueInset(bitmap);
    markDirty(true);
}
void CKnob::setValueInset(double inset) {
    valueInset_ = inset;
    markDirty(true);
}
void CKnob::setStartAngle(double radians) {
    startAngle_ = radians;
    markDirty(true);
}
void CKnob::setRangeAngle(double radians) {
    rangeAngle_ = radians;
    markDirty(true);
}

// Whole pixels, so that a line through the centre's pixel is crisp.
ViewPoint CKnob::centre() const {
    return {std::floor(viewRect().width() / 2), std::floor(viewRect().height() / 2)};
}

ViewPoint CKnob::handlePoint(float value) const {
    const ViewPoint c = centre();
    const float span = maximum() - minimum();
    // The value's share of the range picks the angle, and a zero span puts the handle at the start
    // angle. With the default angles the middle value gives 3pi/4 + 3pi/4 = 3pi/2, which points
    // straight up. Each axis has its own radius, so a non-square view moves the handle on an
    // ellipse. Adding 0.5 before floor rounds to the nearest pixel.
    const double share = span == 0 ? 0 : (value - minimum()) / span;
    const double angle = startAngle_ + share * rangeAngle_;
    return {std::floor(c.x + std::cos(angle) * (c.x - valueInset_) + 0.5),
            std::floor(c.y + std::sin(angle) * (c.y - valueInset_) + 0.5)};
}

float CKnob::valueFromPoint(ViewPoint local) const {
    const ViewPoint c = centre();
    // A knob smaller than its inset still answers from the direction alone.
    const double rx = c.x - valueInset_ > 0 ? c.x - valueInset_ : 1;
    const double ry = c.y - valueInset_ > 0 ? c.y - valueInset_ : 1;
    // Dividing by the radii undoes the ellipse, and subtracting the middle angle measures alpha
    // from the middle of the range. With the defaults, a point right of the centre gives 0 -
    // 3pi/2, which becomes pi/2. That lies inside the half range of 3pi/4, so the share is 0.5 +
    // 1/3, about 0.83.
    double alpha =
        std::atan2((local.y - c.y) / ry, (local.x - c.x) / rx) - (startAngle_ + rangeAngle_ / 2);
    alpha -= 2 * kPi * std::floor((alpha + kPi) / (2 * kPi)); // into [-pi, pi)
    // Angles past either half of the range lie in the gap. The half of the gap next to the range's
    // end gives the maximum, and the other half gives the minimum.
    if (alpha > rangeAngle_ / 2)
        return maximum();
    if (alpha < -rangeAngle_ / 2)
        return minimum();
    const double share = rangeAngle_ == 0 ? 0.5 : 0.5 + alpha / rangeAngle_;
    return static_cast<float>(minimum() + share * (maximum() - minimum()));
}

void CKnob::drawView(CDrawContext& context) {
    if (CBitmap* background = backgroundBitmap())
        background->drawInto(context, viewRect(), backgroundOffset());
    // A handle bitmap takes the place of both the corona and the drawn handle. It is centred on
    // the handle point and floored to whole pixels.
    if (handleBitmap_) {
        const ViewPoint p = handlePoint(currentValue()) + viewRect().topLeft();
        const double w = handleBitmap_->width();
        const double h = handleBitmap_->height();
        const ViewRect where{std::floor(p.x - w / 2), std::floor(p.y - h / 2), 0, 0};
        handleBitmap_->drawInto(context, {where.left, where.top, where.left + w, where.top + h});
    } else {
        drawCorona(context);
        drawHandle(context);
    }
    markDirty(false);
}

void CKnob::drawCorona(CDrawContext& context) const {
    if (!(drawStyle_ & (kKnobCorona | kKnobCoronaOutline)))
        return;
    ScopedDrawState state(context);
    const ViewRect& r = viewRect();
    const ViewRect ring{r.left + coronaInset_, r.top + coronaInset_, r.right - coronaInset_,
                        r.bottom - coronaInset_};
    context.setLineWidth(handleLineWidth_ + 2);
    const double end = startAngle_ + rangeAngle_;
    // The outline spans the whole range in the shadow colour and is drawn first, so the value's
    // arc lies over it. Both arcs use a line two pixels wider than the handle.
    if (drawStyle_ & kKnobCoronaOutline) {
        context.setFrameColor(handleShadowColor_);
        context.drawArc(ring, startAngle_, end);
    }
    if (!(drawStyle_ & kKnobCorona))
        return;
    const double share = normalizedValue() * rangeAngle_;
    double from = startAngle_;
    double to = startAngle_ + share;
    // From-centre wins when both bits are set. With the default angles and a normalized value of
    // 0.25, the share is 3pi/8. From-centre then draws from 9pi/8 to the middle at 3pi/2, and
    // inverted draws from 15pi/8 to the end at 9pi/4.
    if (drawStyle_ & kKnobCoronaFromCenter) {
        const double middle = startAngle_ + rangeAngle_ / 2;
        from = std::min(middle, to);
        to = std::max(middle, to);
    } else if (drawStyle_ & kKnobCoronaInverted) {
        from = end - share;
        to = end;
    }
    if (drawStyle_ & kKnobCoronaDashDot) {
        const std::array<double, 4> dashDot{4, 2, 1, 2};
        context.setLineDash(dashDot);
    }
    context.setFrameColor(coronaColor_);
    if (to > from)
        context.drawArc(ring, from, to);
}

void CKnob::drawHandle(CDrawContext& context) const {
    ScopedDrawState state(context);
    // Through pixel centres, so lines of odd widths cover whole pixels.
    const ViewPoint origin = viewRect().topLeft() + ViewPoint{0.5, 0.5};
    const ViewPoint c = centre() + origin;
    const ViewPoint p = handlePoint(currentValue()) + origin;
    if (drawStyle_ & kKnobCircle) {
        const double radius = handleLineWidth_ + 0.5;
        context.setFillColor(handleColor_);
        context.setFrameColor(handleShadowColor_);
        context.setLineWidth(0.5);
        context.drawEllipse({p.x - radius, p.y - radius, p.x + radius, p.y + radius},
                            DrawStyle::filledAndStroked);
        return;
    }
    context.setLineWidth(handleLineWidth_);
    context.setFrameColor(handleShadowColor_);
    context.drawLine(c + ViewPoint{-1, 1}, p + ViewPoint{-1, 1});
    context.setFrameColor(handleColor_);
    context.drawLine(c, p);
}

std::int32_t CKnob::handleMouseDown(ViewPoint where, ButtonState state) {
    return beginDrag(where, state, ControlClick::resetsToDefault);
}

bool CKnob::onDragStart(ViewPoint where, ButtonState state) {
    const bool alt = state & kAlt;
    const std::int32_t mode = frame() ? frame()->currentKnobMode() : 0;
    // Frame knob mode 2 selects linear dragging, and Alt flips the choice. So mode 2 with Alt
    // drags circularly, and any other mode with Alt drags linearly. Without a frame the mode
    // counts as 0.
    linear_ = (mode == 2) != alt;
    fine_ = state & kShift;
    dragStart_ = where;
    dragStartValue_ = currentValue();
    return true;
}

float CKnob::linearValue(ViewPoint where) const {
    // Moving right and moving up both raise the value. On a 0..1 range, 50 pixels up and 50 right
    // make 100 pixels. That adds 0.5 over the normal 200, or about 0.33 over the fine 300 at the
    // default zoom of 1.5. The result is not limited here.
    const double range = fine_ ? kLinearDragRange * zoomFactor_ : kLinearDragRange;
    const double pixels = (dragStart_.y - where.y) + (where.x - dragStart_.x);
    return static_cast<float>(dragStartValue_ + pixels * (maximum() - minimum()) / range);
}

float CKnob::circularValue(ViewPoint where) const {
    const float value = valueFromPoint(where - viewRect().topLeft());
    const float halfSpan = (maximum() - minimum()) / 2;
    // A jump of more than half the span means the pointer crossed the gap, so the knob stays at
    // the end it was near. On 0..1 with the value at 0.9, a point giving 0.1 returns the maximum.
    if (value - currentValue() > halfSpan)
        return minimum();
    if (currentValue() - value > halfSpan)
        return maximum();
    return value;
}

void CKnob::onDragMove(ViewPoint where, ButtonState state) {
    float value = 0;
    if (linear_) {
        // Changing the precision mid-drag restarts from here, so the value does not jump.
        if (const bool fine = state & kShift; fine != fine_) {
            fine_ = fine;
            dragStart_ = where;
            dragStartValue_ = currentValue();
        }
        value = linearValue(where);
    } else {
        value = circularValue(where);
    }
    const float before = currentValue();
    assignValue(value);
    reportDragChange(before);
}

bool CKnob::handleWheel(ViewPoint, float distance, ButtonState state) {
    // Shift asks stepValue for the fine step, and the wheel is always reported as handled.
    stepValue(distance, state & kShift);
    return true;
}

std::int32_t CKnob::handleKeyDown(const EditorKeyCode& key) {
    return stepOnArrowKey(key);
}

} // namespace KYTGUI
