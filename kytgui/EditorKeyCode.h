// A key event as the frame receives it: character, the toolkit's own virtual key, modifiers.
#pragma once

#include <cstdint>

namespace KYTGUI {

enum class VirtualKey : std::uint8_t {
    none = 0,
    back = 1,
    tab = 2,
    clear = 3,
    returnKey = 4,
    pause = 5,
    escape = 6,
    space = 7,
    end = 9,
    home = 10,
    left = 11,
    up = 12,
    right = 13,
    down = 14,
    pageUp = 15,
    pageDown = 16,
    select = 17,
    print = 18,
    printScreen = 20,
    insert = 21,
    deleteKey = 22,
    help = 23,
    numpad0 = 24, // numpad1..numpad9 follow as 25..33
    multiply = 34,
    add = 35,
    separator = 36,
    subtract = 37,
    decimal = 38,
    divide = 39,
    f1 = 40, // f2..f12 follow as 41..51
    numLock = 52,
    scrollLock = 53,
    shift = 54,
    control = 55,
    alt = 56,
    mainRowNine = 57,
};

constexpr VirtualKey numpadKey(int digit) {
    return static_cast<VirtualKey>(static_cast<int>(VirtualKey::numpad0) + digit);
}
constexpr VirtualKey functionKey(int number) { // 1..12
    return static_cast<VirtualKey>(static_cast<int>(VirtualKey::f1) + number - 1);
}

// Modifier bits of EditorKeyCode::modifiers; hosts may send further bits, which pass through.
constexpr std::uint8_t kKeyShift = 0x1;
constexpr std::uint8_t kKeyAlt = 0x2;
constexpr std::uint8_t kKeyControl = 0x4;

struct EditorKeyCode {
    std::int32_t character = 0; // the character typed, 0 for keys without one
    VirtualKey virtualKey = VirtualKey::none;
    std::uint8_t modifiers = 0;
};

} // namespace KYTGUI
