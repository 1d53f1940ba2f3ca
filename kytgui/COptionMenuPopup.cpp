// Layout, drawing and handling of the popped-up menu boxes.
#include "kytgui/COptionMenuPopup.h"

#include "kytgui/CDrawContext.h"
#include "kytgui/CFrame.h"

#include <algorithm>
#include <cmath>

namespace KYTGUI {
namespace {

constexpr double kBorder = 1;
constexpr double kScrollStrip = 10; // the strips with the scroll arrows of a long menu
constexpr int kWheelRows = 3;

RgbaColor withAlpha(RgbaColor color, double share) {
    // Scales the alpha and truncates the result, so 255 at 0.5 gives 127.
    color.alpha = static_cast<std::uint8_t>(color.alpha * share);
    return color;
}

} // namespace

COptionMenuPopup::COptionMenuPopup(COptionMenu& menu)
    : CView(menu.frame() ? menu.frame()->viewRect() : ViewRect{}),
      owner_(Shared<COptionMenu>::retainOf(&menu)) {
    // The view spans the whole frame and is transparent. The boxes drawn in it are its only opaque
    // parts.
    setTransparent(true);
    const CFont* font = menu.font();
    // A row is the font's line height rounded up, plus 4; without a font the height is 12. A line
    // height of 13.2 therefore gives 18.
    rowHeight_ = std::ceil(font ? font->lineHeight() : 12) + 4;
    const std::int32_t current = menu.currentIndex();
    const CMenuItem* item = menu.entryAt(current);
    // The first level hangs from the control's rectangle. It highlights the current entry only
    // when that entry is navigable.
    openLevel(menu, menu.frameRect(), item && item->isNavigable() ? current : -1);
}

COptionMenuPopup::~COptionMenuPopup() = default;

void COptionMenuPopup::takeFocus() {
    CFrame* f = frame();
    if (!f)
        return;
    // The previous focus is kept with a reference of its own, so it can be handed back on dismiss.
    previousFocus_ = Shared<CView>::retainOf(f->focusView());
    f->setFocusView(this);
}

void COptionMenuPopup::dismiss() {
    if (dismissed_)
        return;
    dismissed_ = true;
    // keep holds this view while the modal view is cleared, so the rest of the call runs on a live
    // object. previous releases the saved focus when the call returns.
    const Shared<CView> keep = Shared<CView>::retainOf(this);
    const Shared<CView> previous = std::move(previousFocus_);
    CFrame* f = frame();
    if (!f)
        return;
    if (f->modalView() == this)
        f->setModalView(nullptr);
    // Focus goes back only if that view is still in the same frame and no other view has taken
    // focus meanwhile.
    if (previous && previous->frame() == f && !f->focusView())
        f->setFocusView(previous.get());
}

double COptionMenuPopup::rowsTop(const Level& level) const {
    return level.box.top + kBorder + (level.scrolls ? kScrollStrip : 0);
}

void COptionMenuPopup::openLevel(COptionMenu& menu, const ViewRect& anchor,
                                 std::int32_t highlight) {
    const ViewRect& area = viewRect();
    const bool first = levels_.empty();
    Level level;
    level.menu = Shared<COptionMenu>::retainOf(&menu);
    level.highlight = highlight;

    const std::int32_t count = menu.entryCount();
    const double content = count * rowHeight_;
    // A level scrolls when its rows and borders are taller than the frame. It then shows as many
    // rows as fit between the strips, at least one. A 300-pixel frame with 18-pixel rows leaves
    // 278 pixels, so 15 rows fit and the box is 292 high.
    level.scrolls = content + 2 * kBorder > area.height();
    level.rowsShown = count;
    double height = content + 2 * kBorder;
    if (level.scrolls) {
        const double room = area.height() - 2 * kBorder - 2 * kScrollStrip;
        level.rowsShown = std::max(1, static_cast<std::int32_t>(std::floor(room / rowHeight_)));
        height = level.rowsShown * rowHeight_ + 2 * kBorder + 2 * kScrollStrip;
    }

    // Room for the check mark on the left and the sub-menu arrow on the right.
    const CFont* font = owner_->font();
    double widest = 0;
    for (std::int32_t i = 0; i < count; ++i)
        widest = std::max(widest, font ? font->stringWidth(menu.entryAt(i)->title()) : 0.0);
    // The width is the widest title plus a row-height gutter on each side and the borders. Only
    // the first level is widened to the control, and no box is wider than the frame.
    double width = std::ceil(widest + 2 * rowHeight_ + 2 * kBorder);
    if (first)
        width = std::max(width, anchor.width());
    width = std::min(width, area.width());

    const std::int32_t focusRow = std::max<std::int32_t>(highlight, 0);
    if (level.scrolls)
        level.firstRow = std::clamp(focusRow - level.rowsShown / 2, 0, count - level.rowsShown);

    double x = anchor.left;
    double y = anchor.bottom;
    if (!first) {
        // Beside the parent's box, or to its left when the editor ends first.
        const ViewRect& parent = levels_.back().box;
        // A sub-menu's border overlaps its parent's by one pixel, and its first row lines up with
        // the row that opened it.
        x = parent.right - kBorder;
        if (x + width > area.right)
            x = parent.left - width + kBorder;
        y = anchor.top - kBorder - (level.scrolls ? kScrollStrip : 0);
    } else if (menu.style() & kOptionMenuPopupStyle) {
        // The current entry over the control.
        y = anchor.top - kBorder - (level.scrolls ? kScrollStrip : 0) -
            (focusRow - level.firstRow) * rowHeight_;
    } else if (y + height > area.bottom) {
        // Without the pop-up style the box opens below the control. If it does not fit there it
        // opens above, and failing that it sits against the frame's bottom.
        y = anchor.top - height >= area.top ? anchor.top - height : area.bottom - height;
    }
    // The final clamp keeps the box inside the frame. The max keeps the clamp's range valid when
    // the box is wider or taller than the frame.
    x = std::clamp(x, area.left, std::max(area.left, area.right - width));
    y = std::clamp(y, area.top, std::max(area.top, area.bottom - height));
    level.box = {x, y, x + width, y + height};
    levels_.push_back(std::move(level));
    requestRedraw();
}

void COptionMenuPopup::closeLevelsAbove(std::size_t level) {
    // Keeps levels 0 .. level, and does nothing when none lie above.
    if (levels_.size() <= level + 1)
        return;
    requestRedraw(); // what the closed boxes covered
    levels_.resize(level + 1);
}

ViewRect COptionMenuPopup::rowRect(std::size_t index, std::int32_t row) const {
    const Level& level = levels_.at(index);
    // A row scrolled out of view or past the last entry gives an empty rectangle.
    if (row < level.firstRow || row >= level.firstRow + level.rowsShown ||
        row >= level.menu->entryCount())
        return {};
    const double top = rowsTop(level) + (row - level.firstRow) * rowHeight_;
    return {level.box.left + kBorder, top, level.box.right - kBorder, top + rowHeight_};
}

COptionMenuPopup::Hit COptionMenuPopup::hitAt(ViewPoint where) const {
    // The newest level is searched first, because it is drawn over the older ones.
    for (std::size_t i = levels_.size(); i-- > 0;) {
        const Level& level = levels_[i];
        if (!level.box.contains(where))
            continue;
        Hit hit;
        hit.level = static_cast<int>(i);
        const double top = rowsTop(level);
        // On a scrolling level, points above the rows are the up strip (-1) and points below are
        // the down strip (1). A point in the border of a plain level gives the level but no row.
        if (level.scrolls && where.y < top)
            hit.strip = -1;
        else if (level.scrolls && where.y >= top + level.rowsShown * rowHeight_)
            hit.strip = 1;
        else if (where.y >= top) {
            const auto row = level.firstRow +
                             static_cast<std::int32_t>(std::floor((where.y - top) / rowHeight_));
            if (row < level.firstRow + level.rowsShown && row < level.menu->entryCount())
                hit.row = row;
        }
        return hit;
    }
    // A point outside every box gives an empty Hit, which handleMouseDown treats as a click
    // outside and dismisses.
    return {};
}

void COptionMenuPopup::invalidateBox(std::size_t level) {
    if (CFrame* f = frame())
        f->invalidateRect(levels_.at(level).box);
}

void COptionMenuPopup::setHighlight(std::size_t level, std::int32_t row) {
    if (levels_.at(level).highlight == row)
        return;
    levels_[level].highlight = row;
    // Only this level's box is redrawn, and only when the highlight actually changed.
    invalidateBox(level);
}

void COptionMenuPopup::scrollTo(std::size_t index, std::int32_t row) {
    Level& level = levels_.at(index);
    if (!level.scrolls || row < 0)
        return;
    // Scrolls as little as needed to show row. With 15 rows shown from row 0, row 20 makes row 6
    // the first.
    std::int32_t first = level.firstRow;
    if (row < first)
        first = row;
    else if (row >= first + level.rowsShown)
        first = row - level.rowsShown + 1;
    scrollBy(index, first - level.firstRow);
}

void COptionMenuPopup::scrollBy(std::size_t index, std::int32_t rows) {
    Level& level = levels_.at(index);
    if (!level.scrolls)
        return;
    // Clamped to 0 .. entries minus rows shown, so no blank rows appear past the end.
    const std::int32_t first =
        std::clamp(level.firstRow + rows, 0, level.menu->entryCount() - level.rowsShown);
    if (first == level.firstRow)
        return;
    level.firstRow = first;
    closeLevelsAbove(index); // their rows moved away from under them
    invalidateBox(index);
}

void COptionMenuPopup::moveHighlight(std::size_t index, std::int32_t from, int step) {
    const COptionMenu& menu = *levels_.at(index).menu;
    // Starts one step past from, so passing -1 or the entry count starts at either end. When no
    // navigable entry lies that way, the highlight stays where it is.
    for (std::int32_t row = from + step; row >= 0 && row < menu.entryCount(); row += step) {
        if (menu.entryAt(row)->isNavigable()) {
            setHighlight(index, row);
            scrollTo(index, row);
            return;
        }
    }
}

void COptionMenuPopup::activate(std::size_t level, std::int32_t row, bool highlightSubmenu) {
    const CMenuItem* item = levels_.at(level).menu->entryAt(row);
    if (!item || !item->isNavigable())
        return;
    // Deeper levels are closed first, so activating a row of a lower level replaces the sub-menu
    // it was showing.
    closeLevelsAbove(level);
    setHighlight(level, row);
    if (COptionMenu* submenu = item->submenu()) {
        openLevel(*submenu, rowRect(level, row), -1);
        // From the keyboard the sub-menu's first navigable row is highlighted. A click opens it
        // with nothing highlighted.
        if (highlightSubmenu)
            moveHighlight(levels_.size() - 1, -1, 1);
    } else {
        choose(level, row);
    }
}

void COptionMenuPopup::choose(std::size_t level, std::int32_t row) {
    // Copies of owner and menu keep both alive after dismiss, which may release this view together
    // with owner_ and levels_.
    const Shared<COptionMenu> owner = owner_;
    const Shared<COptionMenu> menu = levels_.at(level).menu;
    dismiss(); // first, so the listener finds the editor as it was, without the pop-up
    owner->chooseEntry(menu.get(), row);
}

std::int32_t COptionMenuPopup::handleMouseDown(ViewPoint where, ButtonState) {
    // keep holds this view for the whole call, since dismiss and choose may release it.
    const Shared<CView> keep = Shared<CView>::retainOf(this);
    const Hit hit = hitAt(where);
    if (hit.level < 0)
        dismiss();
    else if (hit.strip != 0) {
        const Level& level = levels_[static_cast<std::size_t>(hit.level)];
        // A click in a strip scrolls one page less a row, which is 14 rows when 15 are shown.
        scrollBy(static_cast<std::size_t>(hit.level), hit.strip * std::max(1, level.rowsShown - 1));
    } else if (hit.row >= 0)
        activate(static_cast<std::size_t>(hit.level), hit.row, false);
    return kMouseHandledDontTrack;
}

std::int32_t COptionMenuPopup::handleMouseMoved(ViewPoint where, ButtonState) {
    const Hit hit = hitAt(where);
    if (hit.row >= 0) {
        const auto level = static_cast<std::size_t>(hit.level);
        // Hovering only highlights navigable rows; it never opens a sub-menu or makes a choice.
        if (levels_[level].menu->entryAt(hit.row)->isNavigable())
            setHighlight(level, hit.row);
    }
    return kMouseHandled;
}

bool COptionMenuPopup::handleWheel(ViewPoint where, float distance, ButtonState) {
    const Hit hit = hitAt(where);
    // Scrolls the level under the pointer, or else the newest one. A distance of -1 scrolls 3 rows
    // down, and 1 scrolls 3 rows up.
    const std::size_t level =
        hit.level >= 0 ? static_cast<std::size_t>(hit.level) : levels_.size() - 1;
    scrollBy(level, static_cast<std::int32_t>(std::lround(-distance * kWheelRows)));
    return true;
}

std::int32_t COptionMenuPopup::handleKeyDown(const EditorKeyCode& key) {
    const Shared<CView> keep = Shared<CView>::retainOf(this);
    const std::size_t level = levels_.size() - 1;
    const std::int32_t count = levels_[level].menu->entryCount();
    const std::int32_t highlight = levels_[level].highlight;
    const std::int32_t page = std::max(1, levels_[level].rowsShown - 1);
    switch (key.virtualKey) {
    case VirtualKey::down:
        moveHighlight(level, highlight, 1);
        break;
    case VirtualKey::up:
        // With no highlight, Up starts past the end and so picks the last navigable entry.
        moveHighlight(level, highlight < 0 ? count : highlight, -1);
        break;
    case VirtualKey::home:
        moveHighlight(level, -1, 1);
        break;
    case VirtualKey::end:
        moveHighlight(level, count, -1);
        break;
    case VirtualKey::pageDown:
        // Page keys start one row short of the page target, so moveHighlight lands on the target
        // when it is navigable. With highlight 2, 15 rows shown and 40 entries, Page Down starts
        // from 15 and tries 16 first. Page Up from highlight 20 starts at 7 and tries 6 first.
        moveHighlight(level, std::min(count - 1, std::max(highlight, 0) + page) - 1, 1);
        break;
    case VirtualKey::pageUp:
        moveHighlight(level, std::max(0, highlight - page) + 1, -1);
        break;
    case VirtualKey::right:
        if (highlight >= 0 && levels_[level].menu->entryAt(highlight)->submenu())
            activate(level, highlight, true);
        break;
    case VirtualKey::returnKey:
    case VirtualKey::space:
        if (highlight >= 0)
            activate(level, highlight, true);
        break;
    case VirtualKey::left:
        // Left closes the newest level, but on the first level it does nothing. Escape on the
        // first level dismisses the pop-up instead.
        closeLevelsAbove(level > 0 ? level - 1 : 0);
        break;
    case VirtualKey::escape:
        if (level > 0)
            closeLevelsAbove(level - 1);
        else
            dismiss();
        break;
    default:
        break; // the menu holds the keyboard while it is open
    }
    return kKeyHandled;
}

std::int32_t COptionMenuPopup::handleKeyUp(const EditorKeyCode&) {
    return kKeyHandled;
}

void COptionMenuPopup::drawView(CDrawContext& context) {
    // Levels are drawn oldest first, so each sub-menu covers its parent.
    for (std::size_t i = 0; i < levels_.size(); ++i)
        drawLevel(context, i);
    markDirty(false);
}

void COptionMenuPopup::drawLevel(CDrawContext& context, std::size_t index) const {
    const Level& level = levels_[index];
    const COptionMenu& menu = *level.menu;
    RgbaColor back = owner_->backColor();
    // The box is made opaque whatever the control's background alpha is. The border is the text
    // colour at half alpha.
    back.alpha = 255;
    const RgbaColor text = owner_->fontColor();

    ScopedDrawState state(context);
    context.setFont(owner_->font());
    context.setLineWidth(1);
    context.setFillColor(back);
    context.setFrameColor(withAlpha(text, 0.5));
    context.drawRect(level.box, DrawStyle::filledAndStroked);

    const std::int32_t current = menu.currentIndex();
    const bool checkStyle = menu.style() & kOptionMenuCheckStyle;
    const std::int32_t last = std::min(level.firstRow + level.rowsShown, menu.entryCount());
    for (std::int32_t row = level.firstRow; row < last; ++row) {
        const CMenuItem& item = *menu.entryAt(row);
        const ViewRect r = rowRect(index, row);
        ScopedDrawState rowState(context);
        // Each row is clipped to its rectangle so its drawing cannot spill into neighbouring rows
        // or over the box's border.
        context.clipTo(r);
        if (item.isSeparator()) {
            // The separator sits on a half pixel, so a one-pixel line covers exactly one row of
            // pixels.
            const double middle = std::floor((r.top + r.bottom) / 2) + 0.5;
            context.setFrameColor(withAlpha(text, 0.4));
            context.drawLine({r.left + 4, middle}, {r.right - 4, middle});
            continue;
        }
        RgbaColor ink = item.isEnabled() ? text : withAlpha(text, 0.4);
        // A highlighted row is filled with the text colour, and its contents are drawn in the
        // background colour.
        if (row == level.highlight && item.isNavigable()) {
            context.setFillColor(text);
            context.drawRect(r, DrawStyle::filled);
            ink = back;
        }
        const double gutter = rowHeight_;
        // A tick appears on a checked item, or on this level's current entry when the check style
        // is set.
        if (item.isChecked() || (checkStyle && row == current)) {
            const double s = gutter / 4;
            const ViewPoint tick[] = {{r.left + s, r.top + gutter * 0.55},
                                      {r.left + gutter * 0.42, r.bottom - s},
                                      {r.left + gutter - s, r.top + s}};
            context.setFrameColor(ink);
            context.setLineWidth(1.5);
            context.drawPolyline(tick);
        }
        // Entries with a sub-menu get a right-pointing triangle in the right gutter.
        if (item.submenu()) {
            const double cx = r.right - gutter / 2;
            const double cy = (r.top + r.bottom) / 2;
            const double s = gutter / 6;
            const ViewPoint arrow[] = {
                {cx - s, cy - 1.5 * s}, {cx + s, cy}, {cx - s, cy + 1.5 * s}};
            context.setFillColor(ink);
            context.drawPolygon(arrow);
        }
        context.setFontColor(ink);
        context.drawString(item.title(), {r.left + gutter, r.top, r.right - gutter, r.bottom},
                           TextAlign::left, owner_->antialias());
    }
    if (!level.scrolls)
        return;
    // Arrows in the strips, faint where there is nothing more to scroll to.
    const double cx = (level.box.left + level.box.right) / 2;
    const double s = kScrollStrip / 3;
    const bool above = level.firstRow > 0;
    const bool below = level.firstRow + level.rowsShown < menu.entryCount();
    const double upY = level.box.top + kBorder + kScrollStrip / 2;
    const double downY = level.box.bottom - kBorder - kScrollStrip / 2;
    const ViewPoint up[] = {{cx - s, upY + s / 2}, {cx, upY - s / 2}, {cx + s, upY + s / 2}};
    const ViewPoint down[] = {
        {cx - s, downY - s / 2}, {cx, downY + s / 2}, {cx + s, downY - s / 2}};
    context.setFillColor(above ? text : withAlpha(text, 0.3));
    context.drawPolygon(up);
    context.setFillColor(below ? text : withAlpha(text, 0.3));
    context.drawPolygon(down);
}

} // namespace KYTGUI
