// Keysyms to toolkit keys. The keypad's navigation keysyms (Num Lock off) map to the
// navigation keys, as they do on other systems.
#include "kytgui/platform/x11/X11Keys.h"

#include <X11/keysym.h>

#include <utility>

namespace KYTGUI {
namespace {

// Scanned in order and the first match wins; each keysym appears once. The keypad's navigation
// keysyms and XK_ISO_Left_Tab (what Shift+Tab usually gives) share the main keys' codes.
constexpr std::pair<KeySym, VirtualKey> kKeys[] = {
    {XK_BackSpace, VirtualKey::back},
    {XK_Tab, VirtualKey::tab},
    {XK_ISO_Left_Tab, VirtualKey::tab},
    {XK_Clear, VirtualKey::clear},
    {XK_Return, VirtualKey::returnKey},
    {XK_KP_Enter, VirtualKey::returnKey},
    {XK_Pause, VirtualKey::pause},
    {XK_Escape, VirtualKey::escape},
    {XK_space, VirtualKey::space},
    {XK_End, VirtualKey::end},
    {XK_KP_End, VirtualKey::end},
    {XK_Home, VirtualKey::home},
    {XK_KP_Home, VirtualKey::home},
    {XK_Left, VirtualKey::left},
    {XK_KP_Left, VirtualKey::left},
    {XK_Up, VirtualKey::up},
    {XK_KP_Up, VirtualKey::up},
    {XK_Right, VirtualKey::right},
    {XK_KP_Right, VirtualKey::right},
    {XK_Down, VirtualKey::down},
    {XK_KP_Down, VirtualKey::down},
    {XK_Page_Up, VirtualKey::pageUp},
    {XK_KP_Page_Up, VirtualKey::pageUp},
    {XK_Page_Down, VirtualKey::pageDown},
    {XK_KP_Page_Down, VirtualKey::pageDown},
    {XK_Select, VirtualKey::select},
    {XK_Print, VirtualKey::printScreen},
    {XK_Insert, VirtualKey::insert},
    {XK_KP_Insert, VirtualKey::insert},
    {XK_Delete, VirtualKey::deleteKey},
    {XK_KP_Delete, VirtualKey::deleteKey},
    {XK_Help, VirtualKey::help},
    {XK_KP_Multiply, VirtualKey::multiply},
    {XK_KP_Add, VirtualKey::add},
    {XK_KP_Separator, VirtualKey::separator},
    {XK_KP_Subtract, VirtualKey::subtract},
    {XK_KP_Decimal, VirtualKey::decimal},
    {XK_KP_Divide, VirtualKey::divide},
    {XK_Num_Lock, VirtualKey::numLock},
    {XK_Scroll_Lock, VirtualKey::scrollLock},
    {XK_Shift_L, VirtualKey::shift},
    {XK_Shift_R, VirtualKey::shift},
    {XK_Control_L, VirtualKey::control},
    {XK_Control_R, VirtualKey::control},
    {XK_Alt_L, VirtualKey::alt},
    {XK_Alt_R, VirtualKey::alt},
    {XK_9, VirtualKey::mainRowNine},
};

} // namespace

VirtualKey virtualKeyFor(KeySym sym) {
    // Keypad digits are checked before the table, so they get numpadKey(0..9): XK_KP_7 gives
    // numpadKey(7).
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return numpadKey(static_cast<int>(sym - XK_KP_0));
    // F1 to F12 are consecutive keysyms counted from 1: XK_F5 gives functionKey(5). F13 and above
    // fall through to the table and end as none.
    if (sym >= XK_F1 && sym <= XK_F12)
        return functionKey(static_cast<int>(sym - XK_F1) + 1);
    // A linear scan over the table's entries; anything not listed is VirtualKey::none.
    for (const auto& [keysym, key] : kKeys) {
        if (keysym == sym)
            return key;
    }
    return VirtualKey::none;
}

std::int32_t characterFor(KeySym sym) {
    // Control codes 0x00 to 0x1F, 0x7F and the range 0x80 to 0x9F are excluded, so they type
    // nothing here.
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
        return static_cast<std::int32_t>(sym); // Latin-1 keysyms are their code points
    // Keysyms with 0x01 in the top byte carry a Unicode code point in the low 24 bits: 0x010020AC
    // types U+20AC.
    if ((sym & 0xFF000000) == 0x01000000)
        return static_cast<std::int32_t>(sym & 0x00FFFFFF);
    // Keypad digits type their digit whether or not they also map to a numpad key: XK_KP_3 gives
    // '3'.
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return static_cast<std::int32_t>('0' + (sym - XK_KP_0));
    // Keypad operators type their ASCII sign. The keypad's navigation keysyms fall to 0 here, so
    // they produce only a virtual key.
    switch (sym) {
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Add:
        return '+';
    case XK_KP_Separator:
        return ',';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Divide:
        return '/';
    case XK_KP_Space:
        return ' ';
    default:
        return 0;
    }
}

// Mod1 is taken as Alt, as in buttonStateFor; the other modifier bits, Lock among them, are
// dropped.
std::uint8_t keyModifiersFor(unsigned int state) {
    std::uint8_t modifiers = 0;
    if (state & ShiftMask)
        modifiers |= kKeyShift;
    if (state & Mod1Mask)
        modifiers |= kKeyAlt;
    if (state & ControlMask)
        modifiers |= kKeyControl;
    return modifiers;
}

} // namespace KYTGUI
