// Editing keys, caret placement and the drawing of the in-place text field.
#include "kytgui/CTextEditField.h"

#include <algorithm>
#include <cmath>

namespace KYTGUI {
namespace {

// Space between the field's edge and overlong text, so the caret stays visible at the ends.
constexpr double kPadding = 2;

} // namespace

CTextEditField::CTextEditField(const ViewRect& size, Look look, std::string_view text)
    : CView(size), look_(std::move(look)), buffer_(text) {
    // The scroll is set once from the initial selection, so the first draw already places overlong
    // text.
    buffer_.selectAll();
    scrollToCaret();
}

CTextEditField::~CTextEditField() = default;

ViewRect CTextEditField::textArea() const {
    const ViewRect& r = viewRect();
    // The inset shrinks each side equally: an inset of (3, 2) takes 6 from the width and 4 from
    // the height.
    return {r.left + look_.textInset.x, r.top + look_.textInset.y, r.right - look_.textInset.x,
            r.bottom - look_.textInset.y};
}

double CTextEditField::widthOf(std::size_t bytes) const {
    // Widths are measured on a byte prefix of the text; with no font every width is 0, so every
    // offset maps to the text start.
    return look_.font ? look_.font->stringWidth(std::string_view(buffer_.text()).substr(0, bytes))
                      : 0;
}

double CTextEditField::textStart() const {
    const ViewRect area = textArea();
    const double width = widthOf(buffer_.text().size());
    // Example: an area 100 wide leaves 96 of room; text 120 wide is overlong, and with scroll_ 24
    // it starts at left - 22 and ends 2 before the right edge.
    if (width > area.width() - 2 * kPadding)
        return area.left + kPadding - scroll_; // overlong: scrolled, from the left
    switch (look_.alignment) {
    case TextAlign::left:
        return area.left;
    case TextAlign::right:
        return area.right - width;
    case TextAlign::center:
        break;
    }
    // Centered: an area 100 wide with text 60 wide starts at left + 20.
    return area.left + (area.width() - width) / 2;
}

double CTextEditField::xOfOffset(std::size_t offset) const {
    return textStart() + widthOf(offset);
}

std::size_t CTextEditField::offsetAt(double x) const {
    const double start = textStart();
    std::size_t best = 0;
    double bestDistance = std::abs(x - start);
    // Walks boundaries left to right and stops once the distance stops shrinking: with start 10,
    // boundaries at widths 0, 7, 14 and x 22, distances 12, 5, 2 choose the third.
    for (std::size_t at = 0; at < buffer_.text().size();) {
        at = buffer_.nextBoundary(at);
        const double distance = std::abs(x - (start + widthOf(at)));
        if (distance >= bestDistance)
            break; // widths only grow: the nearest boundary is behind us
        best = at;
        bestDistance = distance;
    }
    return best;
}

void CTextEditField::scrollToCaret() {
    const ViewRect area = textArea();
    const double room = area.width() - 2 * kPadding;
    const double width = widthOf(buffer_.text().size());
    if (width <= room) {
        scroll_ = 0;
        return;
    }
    const double caret = widthOf(buffer_.caret());
    // Example: room 96, caret at 150 and scroll 0 gives scroll 54, putting the caret at the room's
    // right edge; a caret later at 30 is below 54 and scrolls to 30.
    if (caret - scroll_ > room)
        scroll_ = caret - room;
    else if (caret < scroll_)
        scroll_ = caret;
    // The clamp keeps the text's end from moving left of the room's edge: width 120 and room 96
    // allow at most 24.
    scroll_ = std::clamp(scroll_, 0.0, width - room);
}

void CTextEditField::changed() {
    scrollToCaret();
    markDirty(true);
    requestRedraw();
}

bool CTextEditField::editWithKey(const EditorKeyCode& key) {
    const bool extend = key.modifiers & kKeyShift;
    // Control or Alt turn an unmapped key into a rejected one, so it goes back to the caller
    // unhandled.
    const bool command = key.modifiers & (kKeyControl | kKeyAlt);
    switch (key.virtualKey) {
    case VirtualKey::back:
        buffer_.deleteBackward();
        break;
    case VirtualKey::deleteKey:
        buffer_.deleteForward();
        break;
    case VirtualKey::left:
        buffer_.moveLeft(extend);
        break;
    case VirtualKey::right:
        buffer_.moveRight(extend);
        break;
    case VirtualKey::home:
        buffer_.moveHome(extend);
        break;
    case VirtualKey::end:
        buffer_.moveEnd(extend);
        break;
    default:
        if ((key.modifiers & kKeyControl) && (key.character == 'a' || key.character == 'A'))
            buffer_.selectAll();
        else if (command || !buffer_.type(key.character))
            return false;
        break;
    }
    changed();
    return true;
}

void CTextEditField::drawView(CDrawContext& context) {
    ScopedDrawState state(context);
    const ViewRect& r = viewRect();
    RgbaColor back = look_.backColor;
    // The back color is forced opaque so nothing of the label under the field shows through.
    back.alpha = 255;
    context.setFillColor(back);
    context.drawRect(r, DrawStyle::filled);

    const ViewRect area = textArea();
    context.clipTo(area);
    const double start = textStart();
    const double lineHeight = look_.font ? look_.font->lineHeight() : area.height();
    // The line is centered vertically on a whole pixel, but never starts above the text area.
    const double top = std::max(area.top, area.top + std::floor((area.height() - lineHeight) / 2));
    const double bottom = std::min(area.bottom, top + std::ceil(lineHeight));
    if (buffer_.hasSelection()) {
        RgbaColor highlight = look_.fontColor;
        // The selection is tinted with the font color at 35% of its alpha: an alpha of 255 becomes
        // 89.
        highlight.alpha = static_cast<std::uint8_t>(highlight.alpha * 0.35);
        context.setFillColor(highlight);
        context.drawRect({start + widthOf(buffer_.selectionStart()), top,
                          start + widthOf(buffer_.selectionEnd()), bottom},
                         DrawStyle::filled);
    }
    context.setFont(look_.font.get());
    context.setFontColor(look_.fontColor);
    const double width = widthOf(buffer_.text().size());
    // The rect is left-aligned and one pixel wider than the text, so glyphs land where widthOf
    // places the caret and selection; the clip hides overflow.
    context.drawString(buffer_.text(), {start, area.top, start + width + 1, area.bottom},
                       TextAlign::left, look_.antialias);

    // Adding 0.5 to a whole x centers the one-pixel caret line on a pixel column.
    const double caretX = std::floor(start + widthOf(buffer_.caret())) + 0.5;
    context.setFrameColor(look_.fontColor);
    context.setLineWidth(1);
    context.drawLine({caretX, top}, {caretX, bottom});
    markDirty(false);
}

std::int32_t CTextEditField::handleMouseDown(ViewPoint where, ButtonState state) {
    // Other buttons are still reported handled, so the click is consumed without moving the caret.
    if (!(state & kLeftButton))
        return kMouseHandledDontTrack; // other buttons leave the field as it is
    const std::size_t offset = offsetAt(where.x);
    if (state & kDoubleClick) {
        buffer_.selectWordAt(offset);
        changed();
        return kMouseHandledDontTrack;
    }
    buffer_.placeCaret(offset, state & kShift);
    selecting_ = true;
    changed();
    // Unlike a double click, this asks for tracking, so moves and the release arrive for a drag
    // selection.
    return kMouseHandled;
}

std::int32_t CTextEditField::handleMouseMoved(ViewPoint where, ButtonState state) {
    // Moves without a press that started here, or after the button is up, are ignored.
    if (!selecting_ || !(state & kLeftButton))
        return kMouseHandled;
    const std::size_t offset = offsetAt(where.x);
    if (offset != buffer_.caret()) {
        buffer_.placeCaret(offset, true);
        changed();
    }
    return kMouseHandled;
}

std::int32_t CTextEditField::handleMouseUp(ViewPoint, ButtonState) {
    selecting_ = false;
    return kMouseHandled;
}

} // namespace KYTGUI
