// The about picture: name, what the instrument is, and a scope showing a sawtooth before and
// after the filter.
#include "tools/artwork/TarskAbout.h"

#include "tools/artwork/Logo.h"
#include "tools/artwork/TarskStyle.h"

#include <array>
#include <cmath>

namespace Artwork {

using namespace TarskStyle;

// The picture fills the layout's bounds, and file is stored in the returned Bitmap as it is given.
Bitmap drawTarskAbout(const UiLayout& layout, const FontBook& fonts, const std::string& file) {
    const Rect bounds = layout.bounds();
    // The bounds are truncated to whole pixels.
    Image image(static_cast<int>(bounds.width), static_cast<int>(bounds.height), false);
    Canvas canvas(image, fonts);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, bounds.width, bounds.height);
    fillVertical(cr, 0, bounds.height, rgb(0x1f2125), rgb(0x0c0d0f));
    // A 3 px accent stripe across the top edge.
    cairo_rectangle(cr, 0, 0, bounds.width, 3);
    setColour(cr, kAccent);
    cairo_fill(cr);

    // A scope screen: a band-limited sawtooth and what the filter leaves of it.
    const Rect scope{bounds.width * 0.53, 44, bounds.width * 0.43, bounds.height - 110};
    roundedRectangle(cr, scope, 6);
    setColour(cr, rgb(0x08090a));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    // Grid lines at every eighth of the width; stopping short of right() - 1 leaves out a line on
    // the right edge, so there are seven. floor + 0.5 centres each 1 px line on a pixel column so
    // it stays sharp.
    for (double x = scope.x + scope.width / 8; x < scope.right() - 1; x += scope.width / 8) {
        cairo_move_to(cr, std::floor(x) + 0.5, scope.y + 4);
        cairo_line_to(cr, std::floor(x) + 0.5, scope.bottom() - 4);
    }
    // In the same way, five horizontal lines at the sixths of the height.
    for (double y = scope.y + scope.height / 6; y < scope.bottom() - 1; y += scope.height / 6) {
        cairo_move_to(cr, scope.x + 4, std::floor(y) + 0.5);
        cairo_line_to(cr, scope.right() - 4, std::floor(y) + 0.5);
    }
    setColour(cr, rgb(0xffffff, 0.06));
    cairo_stroke(cr);
    // Sums the first 24 harmonics of a sawtooth, the nth at amplitude gain(n) / n. The phase
    // advances 2n turns as t goes from 0 to 1, so the scope shows two periods, sampled at 601
    // points.
    const auto trace = [&](double (*gain)(int), Colour colour, double width) {
        const int steps = 600;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            double v = 0;
            for (int n = 1; n <= 24; ++n)
                v += gain(n) * std::sin(2 * M_PI * n * 2 * t) / n;
            const double x = scope.x + 10 + (scope.width - 20) * t;
            // Positive v goes upward, scaled to 17% of the scope height.
            const double y = scope.centre().y - v * scope.height * 0.17;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        // A stroke three times as wide at 18% of the colour's alpha, then the thin line over the
        // same path, gives the trace a glow.
        cairo_set_line_width(cr, width * 3);
        setColour(cr, colour.withAlpha(colour.a * 0.18));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, width);
        setColour(cr, colour);
        cairo_stroke(cr);
    };
    // A gain of 1 for every harmonic is the unfiltered wave, drawn faintly underneath.
    trace([](int) { return 1.0; }, kLegend.withAlpha(0.35), 1);
    // A resonant low-pass: harmonics above the sixth fall away, the sixth is lifted.
    trace(
        [](int n) {
            // With r = n / 6, the gain is 1 / sqrt((r² - 1)² + r² / 4): about 1.02 at n = 1,
            // exactly 2 at n = 6 and about 0.32 at n = 12.
            return 1.0 /
                   std::sqrt(std::pow((n / 6.0) * (n / 6.0) - 1, 2) + (n / 6.0) * (n / 6.0) / 4.0);
        },
        kAccent, 1.6);

    const double left = 44;
    canvas.text("TARSK", {Typeface::Title, 64, kLegend, 12}, {left - 4, 98}, Align::Left);
    canvas.text("SIXTEEN-PART MULTI-TIMBRAL SYNTHESIZER", {Typeface::LabelLight, 11, kAccent, 2.6},
                {left, 142}, Align::Left);
    const std::array<const char*, 4> features{"THREE WAVETABLE OSCILLATORS AND A NOISE SOURCE",
                                              "2- OR 4-POLE LOW-PASS FILTER AND TWO ENVELOPES",
                                              "128 VOICES SHARED BY SIXTEEN PARTS",
                                              "EIGHT OUTPUTS AS FOUR STEREO PAIRS"};
    // The feature lines are 17 px apart starting at y 176: 176, 193, 210 and 227.
    for (std::size_t i = 0; i < features.size(); ++i)
        canvas.text(features[i], {Typeface::Label, 8, kScale, 0.8}, {left, 176 + 17.0 * i},
                    Align::Left);
    drawLogo(canvas, {left - 8, bounds.height - 58, 150, 26}, {kLegend, kAccent});
    // Right-aligned to the scope's right edge, so the hint lines up with the screen above it.
    canvas.text("click to close", {Typeface::LabelLight, 8, kScale.withAlpha(0.7), 1},
                {scope.right(), bounds.height - 45}, Align::Right);
    return {"about", file, FileKind::Png, 1, 1, std::move(image), canvas.labels()};
}

} // namespace Artwork
