// Pointer input as the toolkit sees it: button states, wheel notches and double clicks from
// the server's timestamps.
#pragma once

#include "kytgui/ButtonState.h"

#include <X11/X.h>

namespace KYTGUI {

// Buttons held and Shift, Control and Alt of an X state mask.
ButtonState buttonStateFor(unsigned int mask);
// The toolkit bit of an X button (1 to 3, 8, 9); 0 for the wheel buttons and others.
ButtonState buttonBitFor(unsigned int button);
// Wheel notches of X buttons 4 to 7 (horizontal counts like vertical: right and up are
// positive); 0 for other buttons.
float wheelDistanceFor(unsigned int button);

// A second press of the same button, soon enough and near enough, is a double click; a third
// press starts over.
class DoubleClickDetector {
public:
    static constexpr Time kIntervalMs = 500;
    static constexpr int kSlopPixels = 4;

    bool press(unsigned int button, Time time, int x, int y);

private:
    bool armed_ = false;
    unsigned int button_ = 0;
    Time time_ = 0;
    int x_ = 0;
    int y_ = 0;
};

} // namespace KYTGUI
