// Small pictures of the oscillator waveforms, printed around the waveform selectors.
#pragma once

#include "tools/artwork/PictureGeometry.h"

#include <cairo.h>

namespace Artwork {

enum class WaveGlyph {
    Triangle,
    TriangleSaw,
    RisingSaw,
    FallingSaw,
    Square,
    WidePulse,
    NarrowPulse
};

// Strokes one cycle of the waveform in a box of the given size centred at `centre`.
void drawWaveGlyph(cairo_t* cr, WaveGlyph glyph, Point centre, double width, double height,
                   Colour colour);

} // namespace Artwork
