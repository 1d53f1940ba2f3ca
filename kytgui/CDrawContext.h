// The drawing surface views paint on: shapes, lines, text and images over a cairo context,
// with a global alpha that multiplies everything drawn.
#pragma once

#include "kytgui/Geometry.h"
#include "kytgui/RgbaColor.h"
#include "kytgui/Shared.h"

#include <span>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace KYTGUI {

class CFont;

enum class DrawStyle { stroked, filled, filledAndStroked };
enum class TextAlign { left, center, right };

class CDrawContext {
public:
    // Draws through the caller's context; the caller keeps ownership.
    explicit CDrawContext(cairo_t* cairo);
    ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    cairo_t* cairo() const { return cairo_; }

    // Saves and restores the clip, the offset and every setting below.
    void saveState();
    void restoreState();

    void translate(ViewPoint offset);
    void clipTo(const ViewRect& rect); // intersects with the current clip

    void setGlobalAlpha(float alpha); // 0..1
    float globalAlpha() const { return state_.globalAlpha; }
    void setFillColor(RgbaColor color) { state_.fillColor = color; }
    void setFrameColor(RgbaColor color) { state_.frameColor = color; }
    void setFontColor(RgbaColor color) { state_.fontColor = color; }
    void setLineWidth(double width) { state_.lineWidth = width; }
    double lineWidth() const { return state_.lineWidth; }
    // Lengths of dashes and gaps; empty for a solid line.
    void setLineDash(std::span<const double> pattern);
    void setFont(CFont* font);
    CFont* font() const { return state_.font.get(); }

    // Strokes lie inside the rectangle, so a 1-pixel frame of an integer rect is crisp.
    void drawRect(const ViewRect& rect, DrawStyle style = DrawStyle::stroked);
    void drawRoundRect(const ViewRect& rect, double radius, DrawStyle style = DrawStyle::stroked);
    void drawEllipse(const ViewRect& rect, DrawStyle style = DrawStyle::stroked);
    // Angles in radians, clockwise on screen from the positive x axis, on the ellipse in rect.
    void drawArc(const ViewRect& rect, double startAngle, double endAngle,
                 DrawStyle style = DrawStyle::stroked);
    void drawLine(ViewPoint from, ViewPoint to);
    void drawPolyline(std::span<const ViewPoint> points);
    void drawPolygon(std::span<const ViewPoint> points, DrawStyle style = DrawStyle::filled);

    // One line of UTF-8 text, vertically centred in rect, in the font and font colour.
    void drawString(std::string_view utf8, const ViewRect& rect,
                    TextAlign align = TextAlign::center, bool antialias = true);
    double stringWidth(std::string_view utf8) const;

    // Copies the part of image that starts at sourceOffset into destination.
    void drawImage(cairo_surface_t* image, const ViewRect& destination, ViewPoint sourceOffset,
                   float alpha);

private:
    struct State {
        float globalAlpha = 1;
        RgbaColor fillColor{255, 255, 255, 255};
        RgbaColor frameColor{0, 0, 0, 255};
        RgbaColor fontColor{255, 255, 255, 255};
        double lineWidth = 1;
        std::vector<double> dash;
        Shared<CFont> font;
    };

    void setSource(RgbaColor color);
    void applyStroke();
    void finishPath(DrawStyle style);

    cairo_t* cairo_;
    State state_;
    std::vector<State> saved_;
};

// Keeps a state change local to a scope.
class ScopedDrawState {
public:
    explicit ScopedDrawState(CDrawContext& context) : context_(context) { context_.saveState(); }
    ~ScopedDrawState() { context_.restoreState(); }
    ScopedDrawState(const ScopedDrawState&) = delete;
    ScopedDrawState& operator=(const ScopedDrawState&) = delete;

private:
    CDrawContext& context_;
};

} // namespace KYTGUI
