// The knob of both instruments' panels: a knurled black skirt under a spun aluminium cap.
#pragma once

#include "tools/artwork/PictureGeometry.h"

#include <cairo.h>

namespace Artwork {

struct KnobLook {
    double radius = 16;     // of the skirt, in pixels
    double capRatio = 0.68; // cap radius over skirt radius
    bool pointer = true;    // without it the toolkit draws the handle
    double pointerWidth = 1.6;
};

// Draws a knob centred at `centre` whose pointer points at `angle` (radians, 0 to the right,
// growing clockwise as on screen). Light always comes from above; only the knurls and the
// pointer turn with the angle, so every frame of a film strip covers the same pixels.
void drawKnob(cairo_t* cr, Point centre, double angle, const KnobLook& look);

} // namespace Artwork
