// X button numbers and masks to the toolkit's button state bits.
#include "kytgui/platform/x11/X11Input.h"

#include <cstdint>
#include <cstdlib>

namespace KYTGUI {

// Only buttons 1 to 3 and Shift, Control and Mod1 (taken as Alt) are read; any other bit in the
// mask is ignored.
ButtonState buttonStateFor(unsigned int mask) {
    ButtonState state = 0;
    if (mask & Button1Mask)
        state |= kLeftButton;
    if (mask & Button2Mask)
        state |= kMiddleButton;
    if (mask & Button3Mask)
        state |= kRightButton;
    if (mask & ShiftMask)
        state |= kShift;
    if (mask & ControlMask)
        state |= kControl;
    if (mask & Mod1Mask)
        state |= kAlt;
    return state;
}

// The wheel buttons 4 to 7 give 0 here, so button handling can skip them.
ButtonState buttonBitFor(unsigned int button) {
    switch (button) {
    case Button1:
        return kLeftButton;
    case Button2:
        return kMiddleButton;
    case Button3:
        return kRightButton;
    case 8:
        return kFourthButton;
    case 9:
        return kFifthButton;
    default:
        return 0;
    }
}

// Buttons 6 and 7 are the horizontal wheel; any other button gives 0.
float wheelDistanceFor(unsigned int button) {
    switch (button) {
    case Button4:
        return 1; // up
    case Button5:
        return -1; // down
    case 6:
        return -1; // left
    case 7:
        return 1; // right
    default:
        return 0;
    }
}

// Cast to 32 bits, the difference survives a wrap: time_ 0xFFFFFF00 and time 0x00000050 differ by
// 0x150 = 336, which is within 500.
bool DoubleClickDetector::press(unsigned int button, Time time, int x, int y) {
    // Server time is a wrapping 32-bit millisecond count: compare differences.
    const bool isDouble = armed_ && button == button_ &&
                          static_cast<std::uint32_t>(time - time_) <= kIntervalMs &&
                          std::abs(x - x_) <= kSlopPixels && std::abs(y - y_) <= kSlopPixels;
    // A double disarms, so a third quick press only arms again. A non-double press, including one
    // of another button, arms for its own button.
    armed_ = !isDouble;
    button_ = button;
    time_ = time;
    x_ = x;
    y_ = y;
    return isDouble;
}

} // namespace KYTGUI
