// The maker's mark: an H whose crossbar is a wave, beside the word HALVERN.
#pragma once

#include "tools/artwork/Canvas.h"

namespace Artwork {

struct LogoColours {
    Colour ink;    // the letters and the H
    Colour accent; // the wave
};

// Draws the mark and the word as large as fits `area` and centres them in it; answers the box
// they cover. `markOnly` leaves out the word.
Rect drawLogo(Canvas& canvas, Rect area, const LogoColours& colours, bool markOnly = false);

} // namespace Artwork
