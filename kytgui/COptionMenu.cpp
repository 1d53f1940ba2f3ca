// Entries of an option menu, opening its pop-up and taking the choice.
#include "kytgui/COptionMenu.h"

#include "kytgui/CFrame.h"
#include "kytgui/COptionMenuPopup.h"

#include <algorithm>

namespace KYTGUI {

COptionMenu::COptionMenu(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                         CBitmap* background, std::uint32_t style)
    : CParamDisplay(size, listener, tag, background, style) {}

COptionMenu::~COptionMenu() = default;

CMenuItem* COptionMenu::appendEntry(std::unique_ptr<CMenuItem> item) {
    entries_.push_back(std::move(item));
    // The range is always 0 to the entry count minus 1, so a single entry makes it 0 .. 0. The
    // pointer returned stays owned by entries_ until removeAllEntries.
    setMinimum(0);
    setMaximum(static_cast<float>(entries_.size() - 1));
    markDirty(true);
    return entries_.back().get();
}

CMenuItem* COptionMenu::addEntry(std::string title, std::int32_t flags) {
    return appendEntry(std::make_unique<CMenuItem>(std::move(title), flags));
}

CMenuItem* COptionMenu::addEntry(COptionMenu* submenu, std::string title) {
    return appendEntry(std::make_unique<CMenuItem>(std::move(title), 0, submenu));
}

void COptionMenu::removeAllEntries() {
    entries_.clear();
    setMaximum(0);
    assignValue(0);
    lastChosenMenu_ = nullptr;
    lastChosenIndex_ = -1;
    markDirty(true);
}

CMenuItem* COptionMenu::entryAt(std::int32_t index) const {
    if (index < 0 || index >= entryCount())
        return nullptr;
    return entries_[static_cast<std::size_t>(index)].get();
}

std::int32_t COptionMenu::currentIndex(bool countSeparators) const {
    const auto index = static_cast<std::int32_t>(currentValue());
    if (countSeparators)
        return index;
    // The clamp keeps the end iterator inside the vector when the value is out of range. With
    // entries A, separator, B, C and value 3, one separator comes before, which gives 2.
    const auto end = entries_.begin() + std::clamp(index, 0, entryCount());
    const auto separators =
        std::count_if(entries_.begin(), end, [](const auto& item) { return item->isSeparator(); });
    return index - static_cast<std::int32_t>(separators);
}

std::string COptionMenu::displayedText() const {
    const CMenuItem* item = entryAt(currentIndex());
    return item ? item->title() : std::string();
}

bool COptionMenu::popup() {
    CFrame* f = frame();
    if (!f || entries_.empty())
        return false;
    // dropReference gives up this function's reference whether or not the frame took the view.
    // Focus moves only when the view is shown.
    auto* view = new COptionMenuPopup(*this);
    const bool shown = f->setModalView(view);
    if (shown)
        view->takeFocus();
    view->dropReference();
    return shown;
}

void COptionMenu::chooseEntry(COptionMenu* menu, std::int32_t index) {
    if (!menu || !menu->entryAt(index))
        return;
    lastChosenMenu_ = menu;
    lastChosenIndex_ = index;
    // The chosen menu's value is set, and that may be a sub-menu's. Even so, this menu reports the
    // change and is the one redrawn.
    if (menu != this)
        menu->assignValue(static_cast<float>(index));
    else
        assignValue(static_cast<float>(index));
    beginUserEdit();
    reportValueChange();
    endUserEdit();
    requestRedraw();
}

std::int32_t COptionMenu::handleMouseDown(ViewPoint, ButtonState state) {
    const ButtonState buttons = state & kAllButtons;
    // Only the left or the right button pressed alone opens the pop-up, and the click is not
    // tracked.
    if (buttons != kLeftButton && buttons != kRightButton)
        return kMouseNotHandled;
    popup();
    return kMouseHandledDontTrack;
}

std::int32_t COptionMenu::handleKeyDown(const EditorKeyCode& key) {
    if (key.virtualKey == VirtualKey::returnKey) {
        popup();
        return kKeyHandled;
    }
    int step = 0;
    if (key.virtualKey == VirtualKey::up)
        step = -1;
    else if (key.virtualKey == VirtualKey::down)
        step = 1;
    else
        return kKeyNotHandled;
    // Up and Down walk from the current index, skipping entries that are not choices: disabled
    // ones, titles, separators and sub-menu entries. Past either end nothing changes, but the key
    // still counts as handled.
    for (std::int32_t i = currentIndex() + step; i >= 0 && i < entryCount(); i += step) {
        if (entryAt(i)->isChoice()) {
            chooseEntry(this, i);
            break;
        }
    }
    return kKeyHandled;
}

} // namespace KYTGUI
