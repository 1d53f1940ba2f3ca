// The bass's about picture: its name and a plucked string ringing.
#include "tools/artwork/OstrelPictures.h"

#include "tools/artwork/BassGeometry.h"
#include "tools/artwork/Logo.h"

#include <array>
#include <cmath>

namespace Artwork {

using namespace Ostrelsx;
using namespace Bass;

// The about picture is opaque and sized by kAboutBitmap. Everything is painted over a dark
// vertical gradient.
Bitmap drawBassAbout(const FontBook& fonts) {
    Image image(kAboutBitmap.width, kAboutBitmap.height, false);
    Canvas canvas(image, fonts);
    cairo_t* cr = canvas.cr();
    const double w = image.width();
    const double h = image.height();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, rgb(0x221c18), rgb(0x0c0a09));
    // A string plucked near the bridge, at a few moments of its first half cycle: the sum of its
    // modes turns the triangle of the pluck into the travelling corners of a real string.
    const double left = 24;
    const double right = w - 24;
    const double y0 = 176;
    const double pluck = 0.22;
    // Sums 60 modes of a string plucked at fraction `pluck` of its length. Mode n has weight
    // sin(nπ·pluck)/n², swings with cos(nπt) so that t counts half periods of the fundamental, and
    // fades by exp(-0.002n²t), faster for high modes. The final factor scales the t = 0 triangle
    // to a peak of 1, so the plucked point sits 34 px above y0.
    const auto displacement = [&](double x, double t) {
        double y = 0;
        for (int n = 1; n <= 60; ++n)
            y += std::sin(n * M_PI * pluck) * std::sin(n * M_PI * x) * std::cos(n * M_PI * t) /
                 (n * n) * std::exp(-0.002 * n * n * t);
        return y * 2 / (M_PI * M_PI * pluck * (1 - pluck));
    };
    // The moments are drawn from latest to t = 0. The earlier strokes grow from alpha 0.2 to 0.48,
    // and the last, the pluck shape itself, is drawn solid and thicker on top.
    const std::array<double, 6> moments{0.85, 0.65, 0.5, 0.35, 0.18, 0.0};
    for (std::size_t i = 0; i < moments.size(); ++i) {
        for (int step = 0; step <= 200; ++step) {
            const double x = step / 200.0;
            const double px = left + (right - left) * x;
            const double py = y0 - 34 * displacement(x, moments[i]);
            if (step == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        const bool now = i + 1 == moments.size();
        setColour(cr, now ? kGold : kGold.withAlpha(0.2 + 0.07 * static_cast<double>(i)));
        cairo_set_line_width(cr, now ? 2 : 1.1);
        cairo_stroke(cr);
    }
    // Cream dots mark the string's fixed ends, where every mode's sin(nπx) is zero.
    for (const double x : {left, right}) {
        circle(cr, {x, y0}, 3);
        setColour(cr, kCream);
        cairo_fill(cr);
    }
    const TextStyle title{Typeface::Script, 52, kGold, 1.5};
    canvas.text("Ostrel", title, {w / 2, 62});
    canvas.text("PHYSICALLY MODELLED ELECTRIC BASS", {Typeface::LabelLight, 8.5, kCream, 2.2},
                {w / 2, 100});
    canvas.text(
        "pick position  \u00b7  pickup position  \u00b7  damper  \u00b7  release  \u00b7  shape",
        {Typeface::LabelLight, 7.5, kCream.withAlpha(0.7), 0.4}, {w / 2, 118});
    // The logo gets a 120 by 22 box, centred across, with its top 44 px above the bottom edge.
    drawLogo(canvas, {w / 2 - 60, h - 44, 120, 22}, {kCream, kAccent});
    canvas.text("click to close", {Typeface::LabelLight, 7, kCream.withAlpha(0.5), 0.8},
                {w / 2, h - 12});
    return {"aboutBitmap",    kAboutBitmap.resource, FileKind::Bmp, 1, 1,
            std::move(image), canvas.labels()};
}

} // namespace Artwork
