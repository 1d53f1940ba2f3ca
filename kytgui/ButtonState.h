// Mouse buttons and modifiers at the time of an event, and the answers of mouse handlers.
#pragma once

#include <cstdint>

namespace KYTGUI {

using ButtonState = std::uint32_t;

// The left bit is the primary button: the right one when the system swaps buttons.
constexpr ButtonState kLeftButton = 0x2;
constexpr ButtonState kMiddleButton = 0x4;
constexpr ButtonState kRightButton = 0x8;
constexpr ButtonState kShift = 0x10;   // fine adjustment throughout the toolkit
constexpr ButtonState kControl = 0x20; // reset to the default value throughout the toolkit
constexpr ButtonState kAlt = 0x40;
constexpr ButtonState kFourthButton = 0x100;
constexpr ButtonState kFifthButton = 0x200;
constexpr ButtonState kDoubleClick = 0x400;

constexpr ButtonState kAllButtons =
    kLeftButton | kMiddleButton | kRightButton | kFourthButton | kFifthButton;
// Every bit a click may carry that asks the listener first (includes the undefined 0x80).
constexpr ButtonState kModifierBits = 0xF0;

constexpr bool isLeftButtonOnly(ButtonState state) {
    return (state & kAllButtons) == kLeftButton;
}

enum MouseResult : std::int32_t {
    kMouseNotImplemented = 0,
    kMouseHandled = 1, // the view wants the following moves and the release
    kMouseNotHandled = 2,
    kMouseHandledDontTrack = 3 // handled, no further events wanted
};

// Answers of key handlers.
constexpr std::int32_t kKeyHandled = 1;
constexpr std::int32_t kKeyNotHandled = -1;

} // namespace KYTGUI
