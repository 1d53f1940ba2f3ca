// Translation of X key events into the toolkit's key codes.
#pragma once

#include "kytgui/EditorKeyCode.h"

#include <X11/X.h>

namespace KYTGUI {

// The toolkit's key for a keysym; VirtualKey::none for keys it has no code for.
VirtualKey virtualKeyFor(KeySym sym);
// The character a keysym types (Unicode), 0 when it types none.
std::int32_t characterFor(KeySym sym);
// Shift, Alt and Control of an X modifier mask as key-code modifier bits.
std::uint8_t keyModifiersFor(unsigned int state);

} // namespace KYTGUI
