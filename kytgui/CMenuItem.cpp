// Menu entries and what a user may do with them.
#include "kytgui/CMenuItem.h"

#include "kytgui/COptionMenu.h"

namespace KYTGUI {

CMenuItem::CMenuItem(std::string title, std::int32_t flags, COptionMenu* submenu)
    : title_(std::move(title)), flags_(flags), submenu_(Shared<COptionMenu>::retainOf(submenu)) {}

CMenuItem::~CMenuItem() = default;

void CMenuItem::setEnabled(bool enabled) {
    flags_ = enabled ? (flags_ & ~kMenuItemDisabled) : (flags_ | kMenuItemDisabled);
}

bool CMenuItem::isNavigable() const {
    return isEnabled() && !isTitle() && !isSeparator();
}

bool CMenuItem::isChoice() const {
    return isNavigable() && !submenu_;
}

} // namespace KYTGUI
