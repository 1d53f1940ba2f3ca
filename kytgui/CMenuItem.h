// One entry of an option menu: a title, flags, a check mark and an optional sub-menu.
#pragma once

#include "kytgui/Shared.h"

#include <cstdint>
#include <string>

namespace KYTGUI {

class COptionMenu;

enum MenuItemFlags : std::int32_t {
    kMenuItemDisabled = 0x1,
    kMenuItemTitle = 0x2, // a heading, not a choice
    kMenuItemSeparator = 0x8,
};

class CMenuItem {
public:
    // The item keeps a reference of its own to the sub-menu.
    explicit CMenuItem(std::string title, std::int32_t flags = 0, COptionMenu* submenu = nullptr);
    ~CMenuItem();
    CMenuItem(const CMenuItem&) = delete;
    CMenuItem& operator=(const CMenuItem&) = delete;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    std::int32_t flags() const { return flags_; }
    void setFlags(std::int32_t flags) { flags_ = flags; }
    bool isEnabled() const { return !(flags_ & kMenuItemDisabled); }
    void setEnabled(bool enabled);
    bool isTitle() const { return flags_ & kMenuItemTitle; }
    bool isSeparator() const { return flags_ & kMenuItemSeparator; }
    bool isChecked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }
    COptionMenu* submenu() const { return submenu_.get(); }

    // Can be chosen: enabled, neither a title nor a separator, without a sub-menu.
    bool isChoice() const;
    // Can be highlighted in a pop-up: a choice, or an enabled entry with a sub-menu.
    bool isNavigable() const;

private:
    std::string title_;
    std::int32_t flags_;
    bool checked_ = false;
    Shared<COptionMenu> submenu_;
};

} // namespace KYTGUI
