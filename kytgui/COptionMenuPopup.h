// The entries of an option menu popped up over the editor as its modal view: a box per open
// (sub-)menu, scrolling when the entries do not fit the editor's height. A click outside or
// Escape dismisses it; it holds the keyboard focus while open.
#pragma once

#include "kytgui/COptionMenu.h"
#include "kytgui/CView.h"

#include <cstdint>
#include <vector>

namespace KYTGUI {

class COptionMenuPopup : public CView {
public:
    // Covers the whole frame of menu, which must be attached to one.
    explicit COptionMenuPopup(COptionMenu& menu);

    // Once it is the frame's modal view: takes the focus, and gives it back on closing.
    void takeFocus();
    // Closes without a choice.
    void dismiss();

    // Open boxes: 0 is the menu's own, each further one a sub-menu.
    std::size_t levelCount() const { return levels_.size(); }
    ViewRect boxOf(std::size_t level) const { return levels_.at(level).box; }
    // The row of an entry in a box; empty while it is scrolled out of view.
    ViewRect rowRect(std::size_t level, std::int32_t index) const;
    std::int32_t highlighted(std::size_t level) const { return levels_.at(level).highlight; }
    std::int32_t firstVisibleRow(std::size_t level) const { return levels_.at(level).firstRow; }
    double rowHeight() const { return rowHeight_; }

    void drawView(CDrawContext& context) override;
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    // Hovering highlights the entry under the pointer.
    std::int32_t handleMouseMoved(ViewPoint where, ButtonState state) override;
    bool handleWheel(ViewPoint where, float distance, ButtonState state) override;
    // Up, Down, Home, End, Page Up and Page Down move the highlight; Right, Return or Space
    // open a sub-menu; Return or Space choose; Left closes a sub-menu; Escape closes one level.
    std::int32_t handleKeyDown(const EditorKeyCode& key) override;
    std::int32_t handleKeyUp(const EditorKeyCode& key) override;

    bool isClass(std::string_view name) const override {
        return name == "COptionMenuPopup" || CView::isClass(name);
    }

protected:
    ~COptionMenuPopup() override;

private:
    struct Level {
        Shared<COptionMenu> menu;
        ViewRect box;
        std::int32_t highlight = -1;
        std::int32_t firstRow = 0;
        std::int32_t rowsShown = 0;
        bool scrolls = false;
    };
    struct Hit {
        int level = -1;
        std::int32_t row = -1;
        int strip = 0; // -1 the scroll strip at the top, +1 the one at the bottom
    };

    // A box for menu: below (or, with the pop-up style, over) anchor for the first level,
    // beside the parent's box at the row anchor for a sub-menu.
    void openLevel(COptionMenu& menu, const ViewRect& anchor, std::int32_t highlight);
    void closeLevelsAbove(std::size_t level);
    Hit hitAt(ViewPoint where) const;
    double rowsTop(const Level& level) const;
    void activate(std::size_t level, std::int32_t row, bool highlightSubmenu);
    void choose(std::size_t level, std::int32_t row);
    void setHighlight(std::size_t level, std::int32_t row);
    void moveHighlight(std::size_t level, std::int32_t from, int step);
    void scrollBy(std::size_t level, std::int32_t rows);
    void scrollTo(std::size_t level, std::int32_t row);
    void invalidateBox(std::size_t level);
    void drawLevel(CDrawContext& context, std::size_t index) const;

    Shared<COptionMenu> owner_;
    std::vector<Level> levels_;
    Shared<CView> previousFocus_;
    double rowHeight_ = 0;
    bool dismissed_ = false;
};

} // namespace KYTGUI
