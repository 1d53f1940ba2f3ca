// The mark drawn with strokes; the word set in the title face with wide spacing.
#include "tools/artwork/Logo.h"

#include <algorithm>
#include <cmath>

namespace Artwork {
namespace {

constexpr const char* kWord = "HALVERN";

// The mark in a square of side s at (x, y).
void drawMark(cairo_t* cr, double x, double y, double s, const LogoColours& colours) {
    const double stroke = std::max(1.2, s * 0.14);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, stroke);
    setColour(cr, colours.ink);
    const double left = x + s * 0.16 + stroke / 2;
    const double right = x + s * 0.84 - stroke / 2;
    cairo_move_to(cr, left, y);
    cairo_line_to(cr, left, y + s);
    cairo_move_to(cr, right, y);
    cairo_line_to(cr, right, y + s);
    cairo_stroke(cr);
    // Two cycles of a sine as the crossbar: at small sizes it reads as the bar of an H, and
    // grows into a wave when the mark is large.
    cairo_set_line_width(cr, stroke * 0.75);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setColour(cr, colours.accent);
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double px = left + (right - left) * t;
        const double py = y + s / 2 - std::sin(t * 4 * M_PI) * s * 0.1;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

Rect drawLogo(Canvas& canvas, Rect area, const LogoColours& colours, bool markOnly) {
    const double markSide = area.height * 0.8;
    const double gap = markSide * 0.4;
    TextStyle word{Typeface::Title, area.height * 0.66, colours.ink, area.height * 0.14};
    double wordWidth = markOnly ? 0 : canvas.textWidth(kWord, word);
    // Shrink the word until mark and word fit the width.
    while (!markOnly && markSide + gap + wordWidth > area.width && word.size > 4) {
        word.size *= 0.95;
        word.tracking *= 0.95;
        wordWidth = canvas.textWidth(kWord, word);
    }
    const double total = markSide + (markOnly ? 0 : gap + wordWidth);
    const double x = area.x + (area.width - total) / 2;
    const double y = area.y + (area.height - markSide) / 2;
    drawMark(canvas.cr(), x, y, markSide, colours);
    Rect box{x, y, markSide, markSide};
    if (!markOnly)
        box = box.unionWith(
            canvas.text(kWord, word, {x + markSide + gap, area.y + area.height / 2}, Align::Left));
    return box;
}

} // namespace Artwork
