// Steps of the wheel and the arrow keys that knobs and sliders share.
#pragma once

#include "kytgui/CControl.h"
#include "kytgui/EditorKeyCode.h"

namespace KYTGUI {

// One wheel notch or arrow key: the wheel increment, a tenth of it for fine adjustment.
inline float valueStep(const CControl& control, bool fine) {
    return control.wheelIncrement() * (fine ? 0.1f : 1.0f);
}

// +1 for Right and Up, -1 for Left and Down, 0 for any other key.
inline int arrowDirection(VirtualKey key) {
    switch (key) {
    case VirtualKey::right:
    case VirtualKey::up:
        return 1;
    case VirtualKey::left:
    case VirtualKey::down:
        return -1;
    default:
        return 0;
    }
}

// Moves the normalised value by delta as one complete user edit; nothing is reported when the
// value stays (at an end of the range).
inline void stepNormalizedValue(CControl& control, float delta) {
    const float before = control.currentValue();
    control.assignNormalized(control.normalizedValue() + delta);
    if (control.currentValue() == before)
        return;
    control.requestRedraw();
    control.beginUserEdit();
    control.reportValueChange();
    control.endUserEdit();
}

} // namespace KYTGUI
