// Each waveform as a polyline over one cycle, levels from -1 (bottom) to +1 (top).
#include "tools/artwork/WaveGlyphs.h"

#include "tools/artwork/Canvas.h"

#include <vector>

namespace Artwork {
namespace {

// Each point is (phase, level): x runs 0..1 across one cycle. A vertical jump is drawn by
// repeating an x, e.g. RisingSaw climbs to (1, 1) and then drops to (1, -1).
std::vector<Point> cycle(WaveGlyph glyph) {
    switch (glyph) {
    case WaveGlyph::Triangle:
        return {{0, -1}, {0.5, 1}, {1, -1}};
    case WaveGlyph::TriangleSaw:
        // Rises over the first half, falls part way over the second, then drops back.
        return {{0, -1}, {0.5, 0.75}, {1, -0.35}, {1, -1}};
    case WaveGlyph::RisingSaw:
        return {{0, -1}, {1, 1}, {1, -1}};
    case WaveGlyph::FallingSaw:
        return {{0, -1}, {0, 1}, {1, -1}};
    case WaveGlyph::Square:
        // The pulses differ only in the fraction of the cycle spent high: 0.5, 0.33 and 0.23.
        return {{0, 1}, {0.5, 1}, {0.5, -1}, {1, -1}};
    case WaveGlyph::WidePulse:
        return {{0, 1}, {0.33, 1}, {0.33, -1}, {1, -1}};
    case WaveGlyph::NarrowPulse:
        return {{0, 1}, {0.23, 1}, {0.23, -1}, {1, -1}};
    }
    // Reached only for a value outside the listed enumerators; the empty path then strokes
    // nothing.
    return {};
}

} // namespace

void drawWaveGlyph(cairo_t* cr, WaveGlyph glyph, Point centre, double width, double height,
                   Colour colour) {
    const std::vector<Point> points = cycle(glyph);
    // save/restore keeps the line settings and colour set here from leaking into the caller's
    // later drawing.
    cairo_save(cr);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    setColour(cr, colour);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Phase 0..1 maps to centre ± width/2, so width 20 at x 100 spans 90..110; level is
        // negated because cairo's y grows downwards.
        const double x = centre.x + (points[i].x - 0.5) * width;
        const double y = centre.y - points[i].y * height / 2;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace Artwork
