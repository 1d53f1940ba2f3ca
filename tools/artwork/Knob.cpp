// Knob layers: shadow, skirt, knurls, cap sheen, pointer.
#include "tools/artwork/Knob.h"

#include "tools/artwork/Canvas.h"

#include <cmath>

namespace Artwork {
namespace {

void radialShadow(cairo_t* cr, Point centre, double inner, double outer, double alpha) {
    cairo_pattern_t* shadow =
        cairo_pattern_create_radial(centre.x, centre.y, inner, centre.x, centre.y, outer);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shadow);
    circle(cr, centre, outer);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
}

void skirt(cairo_t* cr, Point c, double angle, double r) {
    circle(cr, c, r);
    fillVertical(cr, c.y - r, c.y + r, rgb(0x3b3e44), rgb(0x0c0d0f));

    // Knurls: fine ridges on the skirt that turn with the knob. They stay clear of the rim's
    // soft edge, so every angle covers exactly the same pixels.
    cairo_save(cr);
    circle(cr, c, r - 1.5);
    cairo_clip(cr);
    const int ridges = static_cast<int>(std::round(r * 2.4));
    cairo_set_line_width(cr, std::max(0.6, r / 26));
    for (int i = 0; i < ridges; ++i) {
        const double a = angle + 2 * M_PI * i / ridges;
        const double ca = std::cos(a);
        const double sa = std::sin(a);
        // Ridges facing the light are lighter.
        const double lit = 0.5 - 0.5 * sa;
        cairo_move_to(cr, c.x + ca * r * 0.76, c.y + sa * r * 0.76);
        cairo_line_to(cr, c.x + ca * (r - 0.6), c.y + sa * (r - 0.6));
        setColour(cr, rgb(0xffffff, 0.05 + 0.16 * lit));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Rim: a lit upper edge and a dark outline.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, c.y - r, 0, c.y + r);
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(rim, 0.5, 1, 1, 1, 0.0);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1);
    circle(cr, c, r - 0.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    setColour(cr, rgb(0x000000, 0.85));
    cairo_set_line_width(cr, 0.8);
    circle(cr, c, r);
    cairo_stroke(cr);
}

void cap(cairo_t* cr, Point c, double r) {
    // Shadow the cap throws on the skirt.
    radialShadow(cr, {c.x, c.y + r * 0.12}, r * 0.9, r * 1.18, 0.55);
    circle(cr, c, r);
    fillVertical(cr, c.y - r, c.y + r, rgb(0xe9ebee), rgb(0x8a8f96));
    // Spun-metal sheen: two light wedges across the centre, fixed to the light.
    for (const double a : {-M_PI / 4, 3 * M_PI / 4}) {
        cairo_move_to(cr, c.x, c.y);
        cairo_arc(cr, c.x, c.y, r, a - 0.35, a + 0.35);
        cairo_close_path(cr);
        setColour(cr, rgb(0xffffff, 0.28));
        cairo_fill(cr);
    }
    for (double ring = r * 0.25; ring < r; ring += std::max(1.2, r / 7)) {
        circle(cr, c, ring);
        setColour(cr, rgb(0x000000, 0.05));
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
    setColour(cr, rgb(0x1a1b1e, 0.9));
    cairo_set_line_width(cr, 0.7);
    circle(cr, c, r);
    cairo_stroke(cr);
}

} // namespace

void drawKnob(cairo_t* cr, Point c, double angle, const KnobLook& look) {
    cairo_save(cr);
    const double r = look.radius;
    radialShadow(cr, {c.x, c.y + r * 0.1}, r * 0.8, r * 1.14, 0.6);
    skirt(cr, c, angle, r);
    const double capRadius = r * look.capRatio;
    cap(cr, c, capRadius);
    if (look.pointer) {
        const double ca = std::cos(angle);
        const double sa = std::sin(angle);
        circle(cr, c, r - 1.5); // inside the rim's soft edge, like the knurls
        cairo_clip(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // A groove across the cap, then the white index on the skirt.
        cairo_set_line_width(cr, look.pointerWidth);
        setColour(cr, rgb(0x17181a));
        cairo_move_to(cr, c.x + ca * capRadius * 0.2, c.y + sa * capRadius * 0.2);
        cairo_line_to(cr, c.x + ca * (capRadius - 1), c.y + sa * (capRadius - 1));
        cairo_stroke(cr);
        setColour(cr, rgb(0xf4f1e8));
        cairo_move_to(cr, c.x + ca * (capRadius + 1.4), c.y + sa * (capRadius + 1.4));
        cairo_line_to(cr, c.x + ca * (r - 1.4), c.y + sa * (r - 1.4));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

} // namespace Artwork
