// Drawing through cairo.
#include "kytgui/CDrawContext.h"

#include "kytgui/CFont.h"
#include "kytgui/CairoHandles.h"
#include "kytgui/FontCache.h"
#include "kytgui/Utf8.h"

#include <cmath>
#include <numbers>
#include <string>

namespace KYTGUI {

CDrawContext::CDrawContext(cairo_t* cairo) : cairo_(cairo) {
    // Pairs with the restore in the destructor, so the caller's cairo state comes back once
    // drawing is over.
    cairo_save(cairo_);
}

CDrawContext::~CDrawContext() {
    // Unwinds any saveState left unbalanced before the constructor's own save is undone.
    while (!saved_.empty())
        restoreState();
    cairo_restore(cairo_);
}

void CDrawContext::saveState() {
    cairo_save(cairo_);
    // Each saveState pushes onto both cairo's stack and saved_, keeping the two in step.
    saved_.push_back(state_);
}

void CDrawContext::restoreState() {
    // With nothing saved this does nothing, so the save made by the constructor cannot be popped
    // early.
    if (saved_.empty())
        return;
    state_ = std::move(saved_.back());
    saved_.pop_back();
    cairo_restore(cairo_);
}

void CDrawContext::translate(ViewPoint offset) {
    // The translation lives only in cairo's state and is undone by the next restoreState.
    cairo_translate(cairo_, offset.x, offset.y);
}

void CDrawContext::clipTo(const ViewRect& rect) {
    // A rect with negative size clips to nothing instead of being passed to cairo with a negative
    // width.
    cairo_rectangle(cairo_, rect.left, rect.top, std::max(0.0, rect.width()),
                    std::max(0.0, rect.height()));
    // The clip intersects the one in force and is lifted only by restoring.
    cairo_clip(cairo_);
}

void CDrawContext::setGlobalAlpha(float alpha) {
    // globalAlpha multiplies into every colour and image drawn later.
    state_.globalAlpha = std::clamp(alpha, 0.0f, 1.0f);
}

void CDrawContext::setLineDash(std::span<const double> pattern) {
    state_.dash.assign(pattern.begin(), pattern.end());
}

void CDrawContext::setFont(CFont* font) {
    state_.font = Shared<CFont>::retainOf(font);
}

void CDrawContext::setSource(RgbaColor color) {
    // An alpha of 128 with a global alpha of 0.5 gives cairo about 0.251.
    cairo_set_source_rgba(cairo_, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0 * state_.globalAlpha);
}

void CDrawContext::applyStroke() {
    cairo_set_line_width(cairo_, state_.lineWidth);
    // Line width and dash are applied only at stroke time; an empty pattern gives cairo no dashes,
    // so the line is solid.
    cairo_set_dash(cairo_, state_.dash.data(), static_cast<int>(state_.dash.size()), 0);
}

void CDrawContext::finishPath(DrawStyle style) {
    if (style != DrawStyle::stroked) {
        setSource(state_.fillColor);
        // fill_preserve keeps the path for the stroke that follows; plain fill consumes it.
        if (style == DrawStyle::filledAndStroked)
            cairo_fill_preserve(cairo_);
        else
            cairo_fill(cairo_);
    }
    if (style != DrawStyle::filled) {
        setSource(state_.frameColor);
        applyStroke();
        // The stroke consumes the path, so each shape starts with an empty one.
        cairo_stroke(cairo_);
    }
}

namespace {

// Strokes are centred on the path: pull it in by half the line so they stay inside.
ViewRect pathRect(const ViewRect& rect, DrawStyle style, double lineWidth) {
    if (style == DrawStyle::filled)
        return rect;
    const double inset = lineWidth / 2;
    // A 0,0,10,10 rect with a line width of 2 becomes the path 1,1,9,9, and the stroke then covers
    // 0 to 10.
    return {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
}

} // namespace

void CDrawContext::drawRect(const ViewRect& rect, DrawStyle style) {
    const ViewRect r = pathRect(rect, style, state_.lineWidth);
    cairo_rectangle(cairo_, r.left, r.top, r.width(), r.height());
    finishPath(style);
}

void CDrawContext::drawRoundRect(const ViewRect& rect, double radius, DrawStyle style) {
    const ViewRect r = pathRect(rect, style, state_.lineWidth);
    // The radius is at most half the shorter side: a 20 x 10 rect with radius 8 uses 5.
    const double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    constexpr double quarter = std::numbers::pi / 2;
    // A new sub-path, so no line joins the first arc to a current point left from before.
    cairo_new_sub_path(cairo_);
    // The corners run top right, bottom right, bottom left, top left, each a quarter turn in
    // cairo's y-down angles.
    cairo_arc(cairo_, r.right - rad, r.top + rad, rad, -quarter, 0);
    cairo_arc(cairo_, r.right - rad, r.bottom - rad, rad, 0, quarter);
    cairo_arc(cairo_, r.left + rad, r.bottom - rad, rad, quarter, 2 * quarter);
    cairo_arc(cairo_, r.left + rad, r.top + rad, rad, 2 * quarter, 3 * quarter);
    cairo_close_path(cairo_);
    finishPath(style);
}

void CDrawContext::drawEllipse(const ViewRect& rect, DrawStyle style) {
    drawArc(rect, 0, 2 * std::numbers::pi, style);
}

void CDrawContext::drawArc(const ViewRect& rect, double startAngle, double endAngle,
                           DrawStyle style) {
    const ViewRect r = pathRect(rect, style, state_.lineWidth);
    // Nothing is drawn when the inset leaves no area, which also keeps the scale below from
    // reaching zero.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    cairo_save(cairo_);
    cairo_translate(cairo_, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // A unit circle scaled by the half-width and half-height becomes the ellipse filling the rect.
    cairo_scale(cairo_, r.width() / 2, r.height() / 2);
    cairo_new_path(cairo_);
    // A full turn skips the centre point, so a filled ellipse has no spoke from the middle.
    if (style != DrawStyle::stroked && endAngle - startAngle < 2 * std::numbers::pi)
        cairo_move_to(cairo_, 0, 0); // a filled arc is a pie slice
    cairo_arc(cairo_, 0, 0, 1, startAngle, endAngle);
    if (style != DrawStyle::stroked)
        cairo_close_path(cairo_);
    // The path survives the restore, so the stroke's width is not scaled along with the ellipse's
    // axes.
    cairo_restore(cairo_); // keep the path, stroke it in unscaled space
    finishPath(style);
}

void CDrawContext::drawLine(ViewPoint from, ViewPoint to) {
    cairo_move_to(cairo_, from.x, from.y);
    cairo_line_to(cairo_, to.x, to.y);
    // Lines use the frame colour, line width and dash, like any outline.
    finishPath(DrawStyle::stroked);
}

void CDrawContext::drawPolyline(std::span<const ViewPoint> points) {
    // Fewer than two points give no line and draw nothing.
    if (points.size() < 2)
        return;
    cairo_move_to(cairo_, points[0].x, points[0].y);
    for (const ViewPoint& p : points.subspan(1))
        cairo_line_to(cairo_, p.x, p.y);
    finishPath(DrawStyle::stroked);
}

void CDrawContext::drawPolygon(std::span<const ViewPoint> points, DrawStyle style) {
    // Fewer than three points enclose no area and draw nothing.
    if (points.size() < 3)
        return;
    cairo_move_to(cairo_, points[0].x, points[0].y);
    for (const ViewPoint& p : points.subspan(1))
        cairo_line_to(cairo_, p.x, p.y);
    cairo_close_path(cairo_);
    finishPath(style);
}

double CDrawContext::stringWidth(std::string_view utf8) const {
    return state_.font ? state_.font->stringWidth(utf8) : 0;
}

void CDrawContext::drawString(std::string_view utf8, const ViewRect& rect, TextAlign align,
                              bool antialias) {
    if (!state_.font || utf8.empty())
        return;
    const CFont& font = *state_.font;
    const CachedFont& cached = font.cached();
    // The text is measured and shown from the same converted string, so alignment matches what is
    // drawn.
    const std::string text = toValidUtf8(utf8);
    const double width = font.stringWidth(text);
    double x = rect.left;
    // In a rect from 0 to 100, a 40-wide string starts at 30 when centred and at 60 when
    // right-aligned; text wider than the rect spills past its edges.
    if (align == TextAlign::center)
        x = rect.left + (rect.width() - width) / 2;
    else if (align == TextAlign::right)
        x = rect.right - width;
    // The ascent-plus-descent box is centred vertically: top 0, height 20, ascent 10 and descent 4
    // put the baseline at 3 + 10 = 13.
    const double baseline =
        rect.top + (rect.height() - (cached.ascent + cached.descent)) / 2 + cached.ascent;

    // The font face, options and line width set below are undone by the matching restore, leaving
    // state_ as it was.
    cairo_save(cairo_);
    cairo_set_font_face(cairo_, cached.face.get());
    cairo_set_font_size(cairo_, font.size());
    CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(),
                                     antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cairo_, options.get());
    setSource(state_.fontColor);
    cairo_move_to(cairo_, x, baseline);
    cairo_show_text(cairo_, text.c_str());

    // Decoration lines are a fourteenth of the font size and at least 1: a 28-point font gives 2.
    const double thickness = std::max(1.0, font.size() / 14);
    cairo_set_line_width(cairo_, thickness);
    if (font.style() & kFontUnderline) {
        // The underline sits one and a half line widths below the baseline.
        cairo_move_to(cairo_, x, baseline + thickness * 1.5);
        cairo_line_to(cairo_, x + width, baseline + thickness * 1.5);
    }
    if (font.style() & kFontStrikeThrough) {
        // The strike-through sits at 35 percent of the ascent above the baseline.
        const double middle = baseline - cached.ascent * 0.35;
        cairo_move_to(cairo_, x, middle);
        cairo_line_to(cairo_, x + width, middle);
    }
    // One stroke in the font colour draws both lines; with neither style the path is empty and
    // nothing is drawn.
    cairo_stroke(cairo_);
    cairo_restore(cairo_);
}

void CDrawContext::drawImage(cairo_surface_t* image, const ViewRect& destination,
                             ViewPoint sourceOffset, float alpha) {
    // The call's alpha is clamped and multiplied by the global alpha, so either at 0 draws
    // nothing.
    const double opacity = std::clamp(alpha, 0.0f, 1.0f) * state_.globalAlpha;
    if (!image || opacity <= 0 || destination.isEmpty())
        return;
    // Only the part of the image the region covers is drawn: the rest of destination stays
    // untouched.
    const double left = std::max(0.0, std::floor(sourceOffset.x));
    // The source region is widened to whole pixels and cut to the image: frames 21 high in a
    // 126-high strip at offset 105 give rows 105 to 126.
    const double top = std::max(0.0, std::floor(sourceOffset.y));
    const double right = std::min(double(cairo_image_surface_get_width(image)),
                                  std::ceil(sourceOffset.x + destination.width()));
    const double bottom = std::min(double(cairo_image_surface_get_height(image)),
                                   std::ceil(sourceOffset.y + destination.height()));
    // An offset that puts the region wholly outside the image draws nothing.
    if (right <= left || bottom <= top)
        return;
    // Where the image's own top-left corner lands, so the region is placed at origin plus its own
    // left and top.
    const ViewPoint origin{destination.left - sourceOffset.x, destination.top - sourceOffset.y};
    // Only the part of destination that the region covers is painted.
    const ViewRect drawn = destination.intersection(
        {origin.x + left, origin.y + top, origin.x + right, origin.y + bottom});
    if (drawn.isEmpty())
        return;
    // On a scaled screen cairo's default filter interpolates, sampling around each pixel: a
    // surface of just the region, its edges repeated, keeps a strip's neighbouring frame and
    // the transparency beyond the image out of the region's edges. Pixel-aligned copies stay
    // exact.
    CairoSurface region(
        cairo_surface_create_for_rectangle(image, left, top, right - left, bottom - top));
    // The save and restore lift the clip and the source once the region is painted.
    cairo_save(cairo_);
    cairo_rectangle(cairo_, drawn.left, drawn.top, drawn.width(), drawn.height());
    cairo_clip(cairo_);
    cairo_set_source_surface(cairo_, region.get(), origin.x + left, origin.y + top);
    cairo_pattern_set_extend(cairo_get_source(cairo_), CAIRO_EXTEND_PAD);
    // Paints the clipped area with the combined opacity; pixels outside the region repeat the edge
    // colour (PAD) rather than turning transparent.
    cairo_paint_with_alpha(cairo_, opacity);
    cairo_restore(cairo_);
}

} // namespace KYTGUI
