// The slider's handle travel, drawing and dragging.
#include "kytgui/CSlider.h"

#include "kytgui/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace KYTGUI {

// Maps the slider's normalised value to a handle position along one axis, and pointer positions
// back to values. The travel is held in handleRange_ (the pixels the handle's leading edge moves
// over the whole value range) and in minimumPosition_ and maximumPosition_, the bounds of the
// handle's extent measured from the view's leading edge. This constructor derives the travel in
// computeHandleTravel, which setViewRect, setStyle, setHandleBitmap and setHandleOffset run again.
// handleRect and drawTrack read the travel. A drag runs through handleMouseDown, onDragStart and
// onDragMove, while the wheel and arrow keys go to stepValue and stepOnArrowKey.
CSlider::CSlider(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                 CBitmap* handle, CBitmap* background, ViewPoint offset, std::uint32_t style,
                 ViewPoint handleOffset)
    : CControl(size, listener, tag, background), style_(style),
      handle_(Shared<CBitmap>::retainOf(handle)), handleOffset_(handleOffset) {
    setBackgroundOffset(offset);
    computeHandleTravel();
}

CSlider::CSlider(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                 double minimumPosition, double maximumPosition, CBitmap* handle,
                 CBitmap* background, ViewPoint offset, std::uint32_t style)
    : CControl(size, listener, tag, background), style_(style),
      handle_(Shared<CBitmap>::retainOf(handle)) {
    setBackgroundOffset(offset);
    // Converts parent coordinates to view-relative ones: with the view's left edge at 100, a
    // minimum of 110 and a maximum of 190, the offset x is 10, the range 80 and minimumPosition_
    // 10. A later call to computeHandleTravel replaces these with a symmetric inset derived from
    // handleOffset_.
    const double start = isHorizontal() ? size.left : size.top;
    handleOffset_ = isHorizontal() ? ViewPoint{minimumPosition - start, 0}
                                   : ViewPoint{0, minimumPosition - start};
    handleRange_ = maximumPosition - minimumPosition;
    minimumPosition_ = minimumPosition - start;
    maximumPosition_ =
        minimumPosition_ + handleRange_ + (isHorizontal() ? handleWidth() : handleHeight());
}

CSlider::~CSlider() = default;

void CSlider::computeHandleTravel() {
    const double extent = isHorizontal() ? viewRect().width() : viewRect().height();
    const double handleSize = isHorizontal() ? handleWidth() : handleHeight();
    const double inset = along(handleOffset_);
    // Example: a width of 200, a handle of 20 and an inset of 5 give a range of 170, a minimum of
    // 5 and a maximum of 195, so the handle's far edge stops 5 pixels short of the end. The range
    // goes negative when the handle plus insets exceeds the view.
    handleRange_ = extent - (handleSize + 2 * inset);
    minimumPosition_ = inset;
    maximumPosition_ = minimumPosition_ + handleRange_ + handleSize;
}

void CSlider::setViewRect(const ViewRect& rect, bool invalidate) {
    CControl::setViewRect(rect, invalidate);
    computeHandleTravel();
}

void CSlider::setStyle(std::uint32_t style) {
    style_ = style;
    computeHandleTravel();
    markDirty(true);
}

void CSlider::setHandleBitmap(CBitmap* handle) {
    handle_ = Shared<CBitmap>::retainOf(handle);
    computeHandleTravel();
    markDirty(true);
}

void CSlider::setHandleOffset(ViewPoint offset) {
    handleOffset_ = offset;
    computeHandleTravel();
    markDirty(true);
}

void CSlider::setTransparentHandle(bool transparent) {
    transparentHandle_ = transparent;
    markDirty(true);
}

void CSlider::setDrawStyle(std::uint32_t style) {
    drawStyle_ = style;
    markDirty(true);
}
void CSlider::setBackColor(RgbaColor color) {
    backColor_ = color;
    markDirty(true);
}
void CSlider::setFrameColor(RgbaColor color) {
    frameColor_ = color;
    markDirty(true);
}
void CSlider::setValueColor(RgbaColor color) {
    valueColor_ = color;
    markDirty(true);
}

bool CSlider::positionFlipped() const {
    return isHorizontal() ? (style_ & kSliderMinimumRight) : (style_ & kSliderMinimumBottom);
}

bool CSlider::wheelReversed() const {
    return isHorizontal() ? (style_ & kSliderMinimumRight) : (style_ & kSliderMinimumTop);
}

ViewRect CSlider::handleRect() const {
    // Flipped styles put value 0 at the far end, so the position is taken from 1 minus the value.
    const double v = positionFlipped() ? 1.0 - normalizedValue() : normalizedValue();
    const double handleSize = isHorizontal() ? handleWidth() : handleHeight();
    // The position is floored to whole pixels, then clamped so the handle stays within the travel.
    // With the numbers above and a value of 0.5, it is 5 + 85 = 90, and it is clamped to the span
    // 5 to 175.
    double position = along(handleOffset_) + std::floor(v * handleRange_);
    position = std::max(minimumPosition_, std::min(position, maximumPosition_ - handleSize));
    const ViewRect& r = viewRect();
    // On the other axis, the handle sits at the offset's other component.
    const double left = r.left + (isHorizontal() ? position : handleOffset_.x);
    const double top = r.top + (isHorizontal() ? handleOffset_.y : position);
    return {left, top, left + handleWidth(), top + handleHeight()};
}

void CSlider::drawView(CDrawContext& context) {
    if (CBitmap* background = backgroundBitmap())
        background->drawInto(context, viewRect(), backgroundOffset());
    drawTrack(context);
    drawHandle(context);
    markDirty(false);
}

void CSlider::drawTrack(CDrawContext& context) const {
    // With no draw style set, the draw state is not even saved.
    if (!drawStyle_)
        return;
    ScopedDrawState state(context);
    const ViewRect& r = viewRect();
    if (drawStyle_ & kSliderDrawBack) {
        context.setFillColor(backColor_);
        context.drawRect(r, DrawStyle::filled);
    }
    if (drawStyle_ & kSliderDrawValue) {
        // From the handle's centre at one value to its centre at another.
        const double handleSize = isHorizontal() ? handleWidth() : handleHeight();
        // This is the handle's centre at value 0, in parent coordinates; centreOf applies the same
        // flip as handleRect.
        const double start = along(r.topLeft()) + minimumPosition_ + handleSize / 2;
        auto centreOf = [&](double v) {
            return start + (positionFlipped() ? 1 - v : v) * handleRange_;
        };
        const double v = normalizedValue();
        double from = centreOf(0);
        double to = centreOf(v);
        // FromCenter takes precedence over Inverted when both are set. For example, an unflipped
        // value of 0.25 from the centre fills from centreOf(0.25) to centreOf(0.5), because low
        // and high put the two ends in order.
        if (drawStyle_ & kSliderDrawValueFromCenter)
            from = centreOf(0.5);
        else if (drawStyle_ & kSliderDrawValueInverted)
            from = centreOf(1);
        const double low = std::min(from, to);
        const double high = std::max(from, to);
        context.setFillColor(valueColor_);
        context.drawRect(isHorizontal() ? ViewRect{low, r.top, high, r.bottom}
                                        : ViewRect{r.left, low, r.right, high},
                         DrawStyle::filled);
    }
    // The frame comes last, so it is drawn over the back and the value bar.
    if (drawStyle_ & kSliderDrawFrame) {
        context.setFrameColor(frameColor_);
        context.setLineWidth(1);
        context.drawRect(r);
    }
}

void CSlider::drawHandle(CDrawContext& context) const {
    // Without a handle bitmap nothing is drawn, and handleWidth and handleHeight are 0 for the
    // travel.
    if (!handle_)
        return;
    const ViewRect where = handleRect();
    if (!transparentHandle_) {
        // Opaque: the handle's colours as they are stored, over black.
        ScopedDrawState state(context);
        context.setFillColor({0, 0, 0, 255});
        context.drawRect(where, DrawStyle::filled);
    }
    handle_->drawInto(context, where);
}

std::int32_t CSlider::handleMouseDown(ViewPoint where, ButtonState state) {
    if (!isLeftButtonOnly(state))
        return kMouseNotHandled;
    // The handle's leading edge at value 0 when the style is not flipped.
    const double origin = along(viewRect().topLeft()) + along(handleOffset_);
    if (freeClick_) {
        // The handle's centre follows the pointer.
        const double handleSize = isHorizontal() ? handleWidth() : handleHeight();
        // Example: with an origin of 105 and a handle of 20, the grab origin is 114, so a pointer
        // at 114 maps to value 0 with the handle centred under it.
        grabOrigin_ = origin + std::floor(handleSize / 2) - 1;
    } else {
        // Without free click, a press must land on the handle itself or it is not handled.
        const ViewRect handle = handleRect();
        if (!handle.contains(where))
            return kMouseNotHandled;
        // The pointer keeps its distance to the handle's edge.
        grabOrigin_ = origin + along(where) - along(handle.topLeft());
    }
    return beginDrag(where, state, ControlClick::resetsToDefault);
}

// Records the value the fine adjustment starts from. The result is false when Shift is held at the
// press.
bool CSlider::onDragStart(ViewPoint, ButtonState state) {
    fineStartValue_ = normalizedValue();
    // Fine adjustment starts where the value is, not at the pointer.
    return !(state & kShift);
}

void CSlider::onDragMove(ViewPoint where, ButtonState state) {
    // A range of 0 or less gives value 0 instead of dividing by it. Example: with a grab origin of
    // 105 and a range of 170, a pointer at 190 gives 0.5.
    double v = handleRange_ > 0 ? (along(where) - grabOrigin_) / handleRange_ : 0;
    if (positionFlipped())
        v = 1 - v;
    if (state & kShift)
        v = fineStartValue_ + (v - fineStartValue_) / zoomFactor_;
    const float before = currentValue();
    assignNormalized(static_cast<float>(v));
    // Unshifted moves re-base the start on the value as assigned, so pressing Shift mid-drag
    // continues from where the value is rather than jumping.
    if (!(state & kShift))
        fineStartValue_ = normalizedValue();
    reportDragChange(before);
}

bool CSlider::handleWheel(ViewPoint, float distance, ButtonState state) {
    // The wheel distance is negated for minimum-right and minimum-top styles.
    stepValue(wheelReversed() ? -distance : distance, state & kShift);
    return true;
}

std::int32_t CSlider::handleKeyDown(const EditorKeyCode& key) {
    return stepOnArrowKey(key);
}

} // namespace KYTGUI
