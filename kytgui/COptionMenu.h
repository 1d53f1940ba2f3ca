// A display that shows the title of its current entry and pops up its entries to choose
// from; the value is the index of the entry chosen.
#pragma once

#include "kytgui/CMenuItem.h"
#include "kytgui/CParamDisplay.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KYTGUI {

enum OptionMenuStyle : std::uint32_t {
    kOptionMenuPopupStyle = 0x200, // the list opens with the current entry over the control
    kOptionMenuCheckStyle = 0x400, // the current entry is shown checked
};

class COptionMenu : public CParamDisplay {
public:
    explicit COptionMenu(const ViewRect& size = {}, CControlListener* listener = nullptr,
                         std::int32_t tag = -1, CBitmap* background = nullptr,
                         std::uint32_t style = 0);

    // The new entry; the value's range grows to cover every entry.
    CMenuItem* addEntry(std::string title, std::int32_t flags = 0);
    // An entry that opens submenu (which gets a reference of the entry's own).
    CMenuItem* addEntry(COptionMenu* submenu, std::string title);
    void removeAllEntries();
    std::int32_t entryCount() const { return static_cast<std::int32_t>(entries_.size()); }
    // Null outside 0 .. entryCount() - 1.
    CMenuItem* entryAt(std::int32_t index) const;
    // The value as an index; without counting separators, those before it are left out.
    std::int32_t currentIndex(bool countSeparators = true) const;

    // Opens the entries over the frame; false when the menu is not in a frame, has no entries
    // or another modal view is up.
    bool popup();
    // A choice from the pop-up: index in menu, this menu or one of its sub-menus. The value
    // of that menu becomes index, and this menu reports the change.
    void chooseEntry(COptionMenu* menu, std::int32_t index);
    // The menu and index of the last choice (a sub-menu's when the entry was in one).
    COptionMenu* lastChosenMenu() const { return lastChosenMenu_; }
    std::int32_t lastChosenIndex() const { return lastChosenIndex_; }

    // The current entry's title.
    std::string displayedText() const override;
    // The left or the right button pops the entries up.
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    // Return pops up; Up and Down choose the previous or next entry that is a choice.
    std::int32_t handleKeyDown(const EditorKeyCode& key) override;

    bool isClass(std::string_view name) const override {
        return name == "COptionMenu" || CParamDisplay::isClass(name);
    }

protected:
    ~COptionMenu() override;

private:
    CMenuItem* appendEntry(std::unique_ptr<CMenuItem> item);

    std::vector<std::unique_ptr<CMenuItem>> entries_;
    COptionMenu* lastChosenMenu_ = nullptr;
    std::int32_t lastChosenIndex_ = -1;
};

} // namespace KYTGUI
