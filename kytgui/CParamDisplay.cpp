// Drawing a display: background, frame or bevel, then its text.
#include "kytgui/CParamDisplay.h"

#include <cstdio>

namespace KYTGUI {

// Draws a text display: drawView paints the background through drawBack, then the text through
// drawText, which takes its string from displayedText and so from valueText. A value becomes text
// through the conversion set with setConversion, or else with a two-decimal format. Each setter
// stores its value and marks the view dirty so the next draw uses it, and drawView clears that
// mark afterwards. This public constructor hands over to the protected one with no listener and
// tag -1.
CParamDisplay::CParamDisplay(const ViewRect& size, CBitmap* background, std::uint32_t style)
    : CParamDisplay(size, nullptr, -1, background, style) {}

// The display starts with its own 12-point Arial font, so font_ is never null unless a subclass
// changes it.
CParamDisplay::CParamDisplay(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                             CBitmap* background, std::uint32_t style)
    : CControl(size, listener, tag, background),
      font_(Shared<CFont>::adopt(new CFont("Arial", 12))), style_(style) {}

CParamDisplay::~CParamDisplay() = default;

std::string CParamDisplay::valueText(float value) const {
    if (valueToText_)
        return valueToText_(value);
    char text[32];
    // Used only without a value-to-text conversion; for example 0.5 gives "0.50", and the width of
    // 2 never pads because the shortest output is already four characters.
    std::snprintf(text, sizeof text, "%2.2f", value);
    return text;
}

std::string CParamDisplay::displayedText() const {
    return valueText(currentValue());
}

void CParamDisplay::setConversion(ValueToText valueToText, TextToValue textToValue) {
    valueToText_ = std::move(valueToText);
    textToValue_ = std::move(textToValue);
    markDirty(true);
}

void CParamDisplay::setFont(CFont* font) {
    // A null font or the font already in use returns early, so neither swaps the reference nor
    // marks the view dirty.
    if (!font || font == font_.get())
        return;
    font_ = Shared<CFont>::retainOf(font);
    markDirty(true);
}
void CParamDisplay::setHorizontalAlignment(TextAlign alignment) {
    alignment_ = alignment;
    markDirty(true);
}
void CParamDisplay::setFontColor(RgbaColor color) {
    fontColor_ = color;
    markDirty(true);
}
void CParamDisplay::setBackColor(RgbaColor color) {
    backColor_ = color;
    markDirty(true);
}
void CParamDisplay::setFrameColor(RgbaColor color) {
    frameColor_ = color;
    markDirty(true);
}
void CParamDisplay::setShadowColor(RgbaColor color) {
    shadowColor_ = color;
    markDirty(true);
}
void CParamDisplay::setTextInset(ViewPoint inset) {
    textInset_ = inset;
    markDirty(true);
}
void CParamDisplay::setRoundRectRadius(double radius) {
    roundRectRadius_ = radius;
    markDirty(true);
}
void CParamDisplay::setAntialias(bool antialias) {
    antialias_ = antialias;
    markDirty(true);
}
void CParamDisplay::setStyle(std::uint32_t style) {
    style_ = style;
    markDirty(true);
}

ViewRect CParamDisplay::textRect() const {
    const ViewRect& r = viewRect();
    // The inset applies on both sides: a rect from x 0 to 100 with an inset x of 4 gives text from
    // 4 to 96.
    return {r.left + textInset_.x, r.top + textInset_.y, r.right - textInset_.x,
            r.bottom - textInset_.y};
}

void CParamDisplay::drawView(CDrawContext& context) {
    if (!(style_ & kParamNoDraw)) {
        drawBack(context);
        drawText(context, displayedText());
    }
    // The dirty mark is cleared even when kParamNoDraw skips all painting.
    markDirty(false);
}

void CParamDisplay::drawBack(CDrawContext& context) const {
    // A background bitmap wins over everything else: no fill, frame or bevel is drawn with it, and
    // transparency is not checked.
    if (CBitmap* background = backgroundBitmap()) {
        background->drawInto(context, viewRect(), backgroundOffset());
        return;
    }
    if (isTransparent())
        return;
    ScopedDrawState state(context);
    const ViewRect& r = viewRect();
    // A bevel replaces the frame, so the rect is only stroked when kParamNoFrame is clear and
    // neither bevel flag is set.
    const bool bevelled = style_ & (kParam3DIn | kParam3DOut);
    const bool framed = !(style_ & kParamNoFrame) && !bevelled;
    context.setFillColor(backColor_);
    context.setFrameColor(frameColor_);
    context.setLineWidth(1);
    const DrawStyle how = framed ? DrawStyle::filledAndStroked : DrawStyle::filled;
    if (style_ & kParamRoundRect)
        context.drawRoundRect(r, roundRectRadius_, how);
    else
        context.drawRect(r, how);
    if (!bevelled)
        return;
    // Lit edges in one colour, shaded edges in the other, through pixel centres.
    const RgbaColor lit = (style_ & kParam3DIn) ? backColor_ : frameColor_;
    const RgbaColor shaded = (style_ & kParam3DIn) ? frameColor_ : backColor_;
    // For example, a left edge at 10 puts the line at 10.5, so a one-pixel line covers exactly
    // pixel column 10 instead of straddling two.
    const double left = r.left + 0.5;
    const double top = r.top + 0.5;
    const double right = r.right - 0.5;
    const double bottom = r.bottom - 0.5;
    context.setFrameColor(lit);
    // The lit run goes from bottom-left up to top-left and across to top-right; the shaded run
    // goes from top-right down and back to bottom-left.
    const ViewPoint litEdges[] = {{left, bottom}, {left, top}, {right, top}};
    context.drawPolyline(litEdges);
    context.setFrameColor(shaded);
    const ViewPoint shadedEdges[] = {{right, top}, {right, bottom}, {left, bottom}};
    context.drawPolyline(shadedEdges);
}

void CParamDisplay::drawText(CDrawContext& context, std::string_view text) const {
    if ((style_ & kParamNoText) || text.empty())
        return;
    ScopedDrawState state(context);
    context.setFont(font_.get());
    const ViewRect r = textRect();
    // The shadow is drawn before the main text so that the text lands on top of it.
    if (style_ & kParamShadowText) {
        context.setFontColor(shadowColor_);
        context.drawString(text, r.offsetBy({1, 1}), alignment_, antialias_);
    }
    context.setFontColor(fontColor_);
    context.drawString(text, r, alignment_, antialias_);
}

} // namespace KYTGUI
