// Drawing the check box and toggling it on release.
#include "kytgui/CCheckBox.h"

#include "kytgui/CDrawContext.h"

#include <cmath>

namespace KYTGUI {
namespace {

// The bitmap is cut into this many frames of equal height, stacked top to bottom.
constexpr int kBitmapFrames = 6;
constexpr double kTitleGap = 4; // between the box and the title

} // namespace

CCheckBox::CCheckBox(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                     std::string title, CBitmap* bitmap, std::uint32_t style)
    : CControl(size, listener, tag, bitmap), title_(std::move(title)),
      font_(Shared<CFont>::adopt(new CFont("Arial", 12))), style_(style) {
    // Sizes the width from the start when kCheckBoxFitToTitle is set; later changes refit through
    // changed.
    fitToTitle();
}

CCheckBox::~CCheckBox() = default;

void CCheckBox::changed() {
    // Every setter ends here: the title, font and style can change the fitted width, and each
    // change needs a redraw.
    fitToTitle();
    markDirty(true);
}

void CCheckBox::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}
void CCheckBox::setFont(CFont* font) {
    // A null font is ignored and the current font stays.
    if (!font)
        return;
    font_ = Shared<CFont>::retainOf(font);
    changed();
}
void CCheckBox::setFontColor(RgbaColor color) {
    fontColor_ = color;
    changed();
}
void CCheckBox::setBoxFrameColor(RgbaColor color) {
    boxFrameColor_ = color;
    changed();
}
void CCheckBox::setBoxFillColor(RgbaColor color) {
    boxFillColor_ = color;
    changed();
}
void CCheckBox::setCheckMarkColor(RgbaColor color) {
    checkMarkColor_ = color;
    changed();
}
void CCheckBox::setStyle(std::uint32_t style) {
    style_ = style;
    changed();
}

double CCheckBox::boxSide() const {
    // The drawn box is the font size rounded up plus 2: a 12-point font gives a 14 x 14 box.
    return std::ceil(font_->size()) + 2;
}

ViewRect CCheckBox::boxRect() const {
    const ViewRect& r = viewRect();
    double width = boxSide();
    double height = width;
    if (const CBitmap* bitmap = backgroundBitmap()) {
        width = bitmap->width();
        // One frame of the bitmap: a 20 x 126 bitmap gives a 20 x 21 box.
        height = std::floor(bitmap->height() / double(kBitmapFrames));
    }
    // The box sits one unit in from the left and is centred vertically, its top floored to a whole
    // unit.
    const double top = r.top + std::floor((r.height() - height) / 2);
    return {r.left + 1, top, r.left + 1 + width, top + height};
}

void CCheckBox::fitToTitle() {
    if (!(style_ & kCheckBoxFitToTitle))
        return;
    const ViewRect& r = viewRect();
    // From the view's left to the box's right, the gap, then the title: a box ending 15 from the
    // left and a 40.3-wide title give 59.3, rounded up to 60.
    const double width = boxRect().right - r.left + kTitleGap + font_->stringWidth(title_);
    setViewRect({r.left, r.top, r.left + std::ceil(width), r.bottom});
}

void CCheckBox::drawView(CDrawContext& context) {
    const ViewRect box = boxRect();
    const float v = normalizedValue();
    if (CBitmap* bitmap = backgroundBitmap()) {
        // Below 0.5 is off (0), exactly 0.5 mixed (1), above on (2); pressed adds 3. The frame for
        // pressed on is index 5, drawn from y = 5 * 21 = 105 when frames are 21 high.
        const int state = v < 0.5f ? 0 : v == 0.5f ? 1 : 2;
        const int index = state + (pressed_ ? 3 : 0);
        bitmap->drawInto(context, box, {0, index * box.height()});
    } else {
        drawBox(context, box);
    }
    if (!title_.empty()) {
        // The state is restored after the title, so its font and colour do not reach later
        // drawing.
        ScopedDrawState state(context);
        context.setFont(font_.get());
        context.setFontColor(fontColor_);
        const ViewRect& r = viewRect();
        context.drawString(title_, {box.right + kTitleGap, r.top, r.right, r.bottom},
                           TextAlign::left);
    }
    markDirty(false);
}

void CCheckBox::drawBox(CDrawContext& context, const ViewRect& box) const {
    ScopedDrawState state(context);
    context.setLineWidth(1);
    context.setFillColor(boxFillColor_);
    context.setFrameColor(boxFrameColor_);
    context.drawRect(box, DrawStyle::filledAndStroked);
    if (pressed_) {
        RgbaColor halfFrame = boxFrameColor_;
        // While pressed, a second frame one unit inside the box is drawn in the frame colour at
        // half its alpha.
        halfFrame.alpha = static_cast<std::uint8_t>(halfFrame.alpha / 2);
        context.setFrameColor(halfFrame);
        context.drawRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
    }
    const float v = normalizedValue();
    if (v < 0.5f)
        return;
    context.setFrameColor(checkMarkColor_);
    context.setLineWidth(2);
    const double inset = 3;
    const double l = box.left + inset;
    const double t = box.top + inset;
    const double r = box.right - inset;
    const double b = box.bottom - inset;
    // Exactly 0.5 is the mixed state, shown as a dash across the middle of the box.
    if (v == 0.5f) {
        const double middle = (box.top + box.bottom) / 2;
        context.drawLine({l, middle}, {r, middle});
    } else if (style_ & kCheckBoxCross) {
        context.drawLine({l, t}, {r, b});
        context.drawLine({l, b}, {r, t});
    } else {
        // With a 14-unit box and an inset of 3 the mark spans 8 units: from 55 percent down the
        // left edge, to 40 percent across the bottom, up to the top right corner.
        const ViewPoint tick[] = {{l, t + (b - t) * 0.55}, {l + (r - l) * 0.4, b}, {r, t}};
        context.drawPolyline(tick);
    }
}

std::int32_t CCheckBox::handleMouseDown(ViewPoint where, ButtonState state) {
    // Other buttons are consumed without tracking, where beginDrag would leave them unhandled.
    if (!isLeftButtonOnly(state))
        return kMouseHandledDontTrack;
    // Uses drags so a Control click toggles like any click instead of resetting to the default.
    return beginDrag(where, state, ControlClick::drags);
}

bool CCheckBox::onDragStart(ViewPoint, ButtonState) {
    // Returning true makes the press count as the first move, so onDragMove sets pressed_ at once.
    valueAtPress_ = currentValue();
    return true;
}

void CCheckBox::onDragMove(ViewPoint where, ButtonState) {
    const bool inside = viewRect().contains(where);
    // Redraws only when the pointer crosses the view's edge, not on every move.
    if (inside != pressed_) {
        pressed_ = inside;
        markDirty(true);
        requestRedraw();
    }
}

void CCheckBox::onDragEnd(ViewPoint where) {
    pressed_ = false;
    markDirty(true);
    requestRedraw();
    const float before = currentValue();
    if (viewRect().contains(where))
        assignValue(valueAtPress_ < maximum() ? maximum() : minimum());
    else
        assignValue(valueAtPress_);
    // Reported only on a real change; the edit itself ends after this, in handleMouseUp.
    if (currentValue() != before)
        reportValueChange();
}

std::int32_t CCheckBox::handleKeyDown(const EditorKeyCode& key) {
    // Only Return with no modifiers toggles; other keys are left to the caller.
    if (key.virtualKey != VirtualKey::returnKey || key.modifiers != 0)
        return kKeyNotHandled;
    // One complete edit per key press: begin, assign, report, end.
    beginUserEdit();
    assignValue(currentValue() < maximum() ? maximum() : minimum());
    requestRedraw();
    reportValueChange();
    endUserEdit();
    return kKeyHandled;
}

} // namespace KYTGUI
