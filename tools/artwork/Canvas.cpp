// Text set glyph by glyph (for letter spacing) and measured by its ink.
#include "tools/artwork/Canvas.h"

#include <cmath>
#include <limits>
#include <memory>

namespace Artwork {
namespace {

// Deleter so the glyph array that cairo_scaled_font_text_to_glyphs allocates goes back through
// cairo_glyph_free.
struct GlyphsRelease {
    void operator()(cairo_glyph_t* glyphs) const noexcept { cairo_glyph_free(glyphs); }
};

struct Run {
    std::unique_ptr<cairo_glyph_t, GlyphsRelease> glyphs;
    int count = 0;
    double advance = 0;
};

void selectFont(cairo_t* cr, const FontBook& fonts, const TextStyle& style) {
    cairo_set_font_face(cr, fonts.face(style.typeface));
    cairo_set_font_size(cr, style.size);
}

// The glyphs of a text starting at the origin, each moved right by the tracking.
Run layOut(cairo_t* cr, std::string_view text) {
    // The scaled font is read from the context, so selectFont must come first or the previous font
    // is used.
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    Run run;
    cairo_glyph_t* glyphs = nullptr;
    // The length is passed, so the view need not end in a null character; cluster output is not
    // requested.
    cairo_scaled_font_text_to_glyphs(font, 0, 0, text.data(), static_cast<int>(text.size()),
                                     &glyphs, &run.count, nullptr, nullptr, nullptr);
    run.glyphs.reset(glyphs);
    return run;
}

// Glyph i moves right by tracking * i, so spacing goes between characters and not after the last
// one: 4 glyphs at 0.5 shift by 0, 0.5, 1 and 1.5, and the width grows by 1.5; an empty run adds
// nothing.
double track(Run& run, cairo_t* cr, double tracking) {
    for (int i = 0; i < run.count; ++i)
        run.glyphs.get()[i].x += tracking * i;
    cairo_text_extents_t extents;
    cairo_glyph_extents(cr, run.glyphs.get(), run.count, &extents);
    return extents.x_advance + tracking * (run.count > 0 ? run.count - 1 : 0);
}

} // namespace

// Grey antialiasing with slight hinting, and unhinted metrics, so measured widths scale evenly
// with the font size instead of snapping to whole pixels.
Canvas::Canvas(const Image& image, const FontBook& fonts)
    : fonts_(fonts), context_(image.context()) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(context_.get(), options);
    cairo_font_options_destroy(options);
}

double Canvas::textWidth(std::string_view text, const TextStyle& style) const {
    cairo_t* c = cr();
    // Save and restore keep this const measurement from leaving a changed font on the shared
    // context.
    cairo_save(c);
    selectFont(c, fonts_, style);
    Run run = layOut(c, text);
    const double width = track(run, c, style.tracking);
    cairo_restore(c);
    return width;
}

Rect Canvas::text(std::string_view text, const TextStyle& style, Point at, Align align) {
    cairo_t* c = cr();
    cairo_save(c);
    selectFont(c, fonts_, style);
    Run run = layOut(c, text);
    const double width = track(run, c, style.tracking);

    cairo_text_extents_t capital;
    cairo_text_extents(c, "H", &capital);
    // The width includes the tracking, so centred and right-aligned tracked text sits where its
    // ink ends.
    const double dx = at.x - (align == Align::Left     ? 0
                              : align == Align::Centre ? width / 2
                                                       : width);
    // A capital's y_bearing is minus its height, so the baseline lies half a cap height below
    // at.y: for 5-pixel capitals at y 20 it falls at 22.5.
    const double baseline = at.y - capital.y_bearing / 2; // y_bearing of a capital is -cap height
    for (int i = 0; i < run.count; ++i) {
        run.glyphs.get()[i].x += dx;
        run.glyphs.get()[i].y += baseline;
    }
    // The shadow goes first so the text covers it, and it is offset in user space, so it follows
    // any scale or rotation.
    if (style.shadow.a > 0) {
        cairo_save(c);
        cairo_translate(c, style.shadowOffset, style.shadowOffset);
        setColour(c, style.shadow);
        cairo_show_glyphs(c, run.glyphs.get(), run.count);
        cairo_restore(c);
    }
    setColour(c, style.colour);
    cairo_show_glyphs(c, run.glyphs.get(), run.count);

    // The ink box in user space (cairo measures it from the first glyph's origin), taken to
    // picture pixels through the current transformation.
    cairo_text_extents_t ink;
    // Measured after the glyphs have been placed, so the extents cover what was actually drawn.
    cairo_glyph_extents(c, run.glyphs.get(), run.count, &ink);
    // An empty run has no first glyph, so the origin falls back to the alignment point and the
    // baseline.
    const double originX = run.count > 0 ? run.glyphs.get()[0].x : dx;
    const double originY = run.count > 0 ? run.glyphs.get()[0].y : baseline;
    ink.x_bearing += originX;
    ink.y_bearing += originY;
    // Starting at the extremes lets the first corner set all four bounds.
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = -left;
    double bottom = -left;
    // All four corners pass through the transformation, so a rotated or scaled label still gets an
    // upright box that covers it in picture pixels.
    for (const auto& [ux, uy] :
         {std::pair{ink.x_bearing, ink.y_bearing},
          std::pair{ink.x_bearing + ink.width, ink.y_bearing},
          std::pair{ink.x_bearing, ink.y_bearing + ink.height},
          std::pair{ink.x_bearing + ink.width, ink.y_bearing + ink.height}}) {
        double x = ux;
        double y = uy;
        cairo_user_to_device(c, &x, &y);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    // The state is restored only after the ink has been measured under the caller's
    // transformation.
    cairo_restore(c);
    const Rect box{left, top, right - left, bottom - top};
    labels_.push_back({std::string(text), box});
    return box;
}

void setColour(cairo_t* cr, Colour colour) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

void roundedRectangle(cairo_t* cr, Rect r, double radius) {
    // The radius is capped at half the shorter side so the corner arcs never overlap: a 10 by 4
    // box with radius 3 gets radius 2.
    radius = std::min({radius, r.width / 2, r.height / 2});
    // A new sub-path keeps a line from being drawn from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right() - radius, r.y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.right() - radius, r.bottom() - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.x + radius, r.bottom() - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, Point centre, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * M_PI);
}

void fillVertical(cairo_t* cr, double top, double bottom, Colour from, Colour to) {
    // The path must already be set; cairo_fill consumes it, and the gradient is released once the
    // fill is done.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(gradient, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

} // namespace Artwork
