// The bass: a sunburst body seen from the front, bridge at the left, neck running off to the
// right, strings across, with the knob seats, display boxes and Random oval where the control
// table puts the controls.
#include "tools/artwork/OstrelPictures.h"

#include "bass/engine/BassParameters.h"
#include "tools/artwork/BassGeometry.h"
#include "tools/artwork/Knob.h"
#include "tools/artwork/Logo.h"
#include "tools/artwork/Texture.h"

#include <cmath>
#include <initializer_list>

namespace Artwork {
namespace {

using namespace Ostrelsx;
using namespace Bass;

// kNeckTop and kNeckBottom set both the fingerboard's rows and the bridge base, which reaches 2 px
// beyond each, so the two line up across the body.
constexpr Colour kBackdropTop = rgb(0x25272b);
constexpr Colour kBackdropBottom = rgb(0x101113);
constexpr Colour kDisplayTop = rgb(0xb3e2f7);
constexpr Colour kDisplayBottom = rgb(0x7dbfe4);
constexpr double kNeckStart = 298; // where the neck meets the body
constexpr double kNeckTop = 52;
constexpr double kNeckBottom = 129;
// Shared by the display labels and the Random label so they match.
const TextStyle kLabelStyle{Typeface::Title, 8.5, kCream, 0.3, rgb(0x000000, 0.6)};

// The body runs off the picture at the left and bottom; its upper horn reaches along the neck
// and the lower horn curves back to leave the corner for the maker's logo.
void bodyOutline(cairo_t* cr) {
    // The path starts and ends 20 px left of the picture. The straight run at x 300 from y 56 to
    // 126 is the neck pocket, which the neck drawn later covers from x 298.
    cairo_move_to(cr, -20, -2);
    cairo_curve_to(cr, 90, -6, 170, 18, 240, 22);
    cairo_curve_to(cr, 290, 25, 335, 31, 356, 39);
    cairo_curve_to(cr, 370, 44, 366, 53, 350, 54);
    cairo_line_to(cr, 300, 56);
    cairo_line_to(cr, 300, 126);
    cairo_line_to(cr, 318, 128);
    cairo_curve_to(cr, 338, 134, 346, 150, 338, 164);
    cairo_curve_to(cr, 330, 180, 334, 200, 324, 220);
    cairo_curve_to(cr, 312, 244, 290, 258, 262, 270);
    cairo_line_to(cr, -20, 270);
    cairo_close_path(cr);
}

void body(Canvas& canvas, double width, double height) {
    cairo_t* cr = canvas.cr();
    // Soft shadow on the backdrop.
    for (int i = 6; i >= 1; --i) {
        cairo_save(cr);
        cairo_translate(cr, 3, 5);
        bodyOutline(cr);
        cairo_set_line_width(cr, i * 2.5);
        setColour(cr, rgb(0x000000, 0.07));
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Sunburst wood on a layer of its own, so the grain stays inside the outline.
    Image wood(static_cast<int>(width), static_cast<int>(height), true);
    {
        ContextPtr layer = wood.context();
        bodyOutline(layer.get());
        cairo_clip(layer.get());
        // Scaling x by 1.25 stretches the radial burst into an ellipse, with its bright centre at
        // (170, 110) and its dark edge 250 px away across and 200 down.
        cairo_translate(layer.get(), 170, 110);
        cairo_scale(layer.get(), 1.25, 1.0);
        cairo_pattern_t* burst = cairo_pattern_create_radial(0, 0, 10, 0, 0, 200);
        cairo_pattern_add_color_stop_rgb(burst, 0, 0.93, 0.66, 0.26);
        cairo_pattern_add_color_stop_rgb(burst, 0.45, 0.80, 0.42, 0.13);
        cairo_pattern_add_color_stop_rgb(burst, 0.72, 0.45, 0.16, 0.05);
        cairo_pattern_add_color_stop_rgb(burst, 1, 0.13, 0.05, 0.02);
        cairo_set_source(layer.get(), burst);
        cairo_paint(layer.get());
        cairo_pattern_destroy(burst);
    }
    // The block above has already ended the layer's context before woodGrain gets the image.
    woodGrain(wood, {0, 0, width, height}, 0.05, 3);
    cairo_set_source_surface(cr, wood.surface(), 0, 0);
    cairo_paint(cr);

    // A rolled, darker rim, and the lacquer catching the light just inside the upper edge.
    cairo_save(cr);
    bodyOutline(cr);
    // clip_preserve keeps the outline for the stroke. The clip hides the outer half of the 5 px
    // stroke, leaving a 2.5 px dark band just inside the edge.
    cairo_clip_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColour(cr, rgb(0x000000, 0.35));
    cairo_stroke(cr);
    // The highlight is the same outline moved 2.5 px down but still clipped to the unmoved one, so
    // along the upper edges it lands just inside the body.
    cairo_translate(cr, 0, 2.5);
    bodyOutline(cr);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, rgb(0xffffff, 0.22));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void backdrop(cairo_t* cr, double width, double height) {
    cairo_rectangle(cr, 0, 0, width, height);
    fillVertical(cr, 0, height, kBackdropTop, kBackdropBottom);
}

// The large oval plate under the strings, which the pickup rides over.
void plate(cairo_t* cr) {
    // The plate is an ellipse centred on the pickup slider's travel, reaching 30 px beyond its
    // ends and 11 px above and below the pickup bitmap.
    const BassControlRow& pickup = row(Parameter::kPickUp, ControlKind::kPickupSlider);
    const double cx = pickup.x + kPickupSliderWidth / 2.0;
    const double cy = pickup.y + kPickupBitmap.height / 2.0;
    const double rx = kPickupSliderWidth / 2.0 + 30;
    const double ry = kPickupBitmap.height / 2.0 + 11;
    // Builds a unit circle under a translate and scale, giving an ellipse with radii rx + grow and
    // ry + grow. Restoring the matrix before filling or stroking keeps the line width unscaled.
    const auto oval = [&](double grow) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx + grow, ry + grow);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    // Each smaller oval paints over the last. That leaves a 1.3 px ring of shadow outside a 1.2 px
    // dark edge, then the pearl face, its gloss, and a fine outline 1.2 px inside.
    oval(2.5);
    setColour(cr, rgb(0x000000, 0.35));
    cairo_fill(cr);
    oval(1.2);
    setColour(cr, rgb(0x111111));
    cairo_fill(cr);
    oval(0);
    cairo_pattern_t* pearl = cairo_pattern_create_linear(cx - rx, cy - ry, cx + rx, cy + ry);
    cairo_pattern_add_color_stop_rgb(pearl, 0, 0.96, 0.93, 0.86);
    cairo_pattern_add_color_stop_rgb(pearl, 0.5, 0.89, 0.86, 0.79);
    cairo_pattern_add_color_stop_rgb(pearl, 1, 0.80, 0.77, 0.70);
    cairo_set_source(cr, pearl);
    cairo_fill(cr);
    cairo_pattern_destroy(pearl);
    // Gloss: light pooling towards the upper left of the plate.
    oval(0);
    cairo_pattern_t* gloss = cairo_pattern_create_radial(cx - rx * 0.35, cy - ry * 0.45, 4,
                                                         cx - rx * 0.2, cy - ry * 0.2, rx * 0.9);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    oval(-1.2);
    setColour(cr, rgb(0x000000, 0.25));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Rails the pickup slides on, just above and below its travel.
    const double left = pickup.x - 4;
    const double right = pickup.x + kPickupSliderWidth + 4;
    for (const double y : {pickup.y + 3.0, pickup.y + kPickupBitmap.height - 3.0}) {
        roundedRectangle(cr, {left, y - 1.5, right - left, 3}, 1.5);
        fillVertical(cr, y - 1.5, y + 1.5, rgb(0xf4f5f6), rgb(0x6d7177));
        for (const double x : {left + 3, right - 3}) {
            circle(cr, {x, y}, 2.2);
            fillVertical(cr, y - 2.2, y + 2.2, rgb(0xd8dadd), rgb(0x55585d));
        }
    }
}

void bridge(cairo_t* cr) {
    // The base sits at x 12 and spans the neck's height plus 2 px each way.
    const auto ys = stringYs();
    const Rect base{12, kNeckTop - 2, 40, kNeckBottom - kNeckTop + 4};
    roundedRectangle(cr, base.movedBy(1.5, 2.5), 4);
    setColour(cr, rgb(0x000000, 0.4));
    cairo_fill(cr);
    roundedRectangle(cr, base, 4);
    cairo_pattern_t* chrome = cairo_pattern_create_linear(base.x, 0, base.right(), 0);
    cairo_pattern_add_color_stop_rgb(chrome, 0, 0.55, 0.57, 0.60);
    cairo_pattern_add_color_stop_rgb(chrome, 0.3, 0.95, 0.96, 0.97);
    cairo_pattern_add_color_stop_rgb(chrome, 0.6, 0.70, 0.72, 0.75);
    cairo_pattern_add_color_stop_rgb(chrome, 1, 0.88, 0.89, 0.90);
    cairo_set_source(cr, chrome);
    cairo_fill(cr);
    cairo_pattern_destroy(chrome);
    roundedRectangle(cr, base, 4);
    setColour(cr, rgb(0x000000, 0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    for (const double y : {base.y + 6, base.bottom() - 6}) {
        circle(cr, {base.x + 7, y}, 2);
        setColour(cr, rgb(0x3a3c40));
        cairo_fill(cr);
    }
    for (const double y : ys) {
        // Saddle with its adjusting screw, and the string's ball end behind it.
        const Rect saddle{kBridgeX - 8, y - 5, 10, 10};
        roundedRectangle(cr, saddle.movedBy(0.8, 1.5), 2);
        setColour(cr, rgb(0x000000, 0.35));
        cairo_fill(cr);
        roundedRectangle(cr, saddle, 2);
        fillVertical(cr, saddle.y, saddle.bottom(), rgb(0xf5f6f7), rgb(0x85898f));
        cairo_move_to(cr, base.x + 3, y);
        cairo_line_to(cr, saddle.x, y);
        setColour(cr, rgb(0x2d2e31));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        circle(cr, {base.x + 10, y}, 2.6);
        setColour(cr, rgb(0xb08d3a));
        cairo_fill(cr);
    }
}

// The scale length puts fret 20 at the end of the fingerboard; the frets that fit are drawn.
void neck(Image& image, Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double width = image.width();
    const Rect board{kNeckStart, kNeckTop, width - kNeckStart + 2, kNeckBottom - kNeckTop};
    cairo_rectangle(cr, board.x + 2, board.y + 3, board.width, board.height);
    setColour(cr, rgb(0x000000, 0.45));
    cairo_fill(cr);
    cairo_rectangle(cr, board.x, board.y, board.width, board.height);
    fillVertical(cr, board.y, board.bottom(), rgb(0x4a2c1c), rgb(0x2b170d));
    woodGrain(image, board, 0.06, 9);
    // Binding along both edges.
    for (const double y : {board.y + 0.75, board.bottom() - 0.75}) {
        cairo_move_to(cr, board.x, y);
        cairo_line_to(cr, board.right(), y);
        setColour(cr, rgb(0xefe4c9));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Fret n sits scale·2^(-n/12) from the bridge, scale being the bridge-to-nut length, chosen so
    // fret 20 lands 16 px into the board. Each lower fret is 2^(1/12), about 1.06, times as far
    // from the bridge as the one above it.
    const double lastFret = board.x + 16;
    const double scale = (lastFret - kBridgeX) / std::pow(2.0, -20.0 / 12);
    const auto fretX = [&](int n) { return kBridgeX + scale * std::pow(2.0, -n / 12.0); };
    // Walks from fret 20 towards the nut and stops at the first fret lying beyond 2 px past the
    // picture's right edge.
    for (int n = 20; fretX(n) < width + 2; --n) {
        const double x = fretX(n);
        cairo_rectangle(cr, x - 0.9, board.y + 1.5, 1.8, board.height - 3);
        cairo_pattern_t* nickel = cairo_pattern_create_linear(x - 0.9, 0, x + 0.9, 0);
        cairo_pattern_add_color_stop_rgb(nickel, 0, 0.95, 0.95, 0.94);
        cairo_pattern_add_color_stop_rgb(nickel, 1, 0.45, 0.46, 0.48);
        cairo_set_source(cr, nickel);
        cairo_fill(cr);
        cairo_pattern_destroy(nickel);
    }
    // Position dots at the 17th and 19th frets, between two middle strings.
    for (const int n : {17, 19}) {
        // The dot sits midway between fret n and fret n − 1, on the board's centre line.
        const double x = (fretX(n) + fretX(n - 1)) / 2;
        circle(cr, {x, board.centre().y}, 3.2);
        cairo_pattern_t* pearl =
            cairo_pattern_create_radial(x - 1, board.centre().y - 1, 0.5, x, board.centre().y, 3.2);
        cairo_pattern_add_color_stop_rgb(pearl, 0, 1, 1, 0.98);
        cairo_pattern_add_color_stop_rgb(pearl, 1, 0.78, 0.80, 0.82);
        cairo_set_source(cr, pearl);
        cairo_fill(cr);
        cairo_pattern_destroy(pearl);
    }
}

void controls(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // The labels are the titles a host shows for the same parameters.
    for (const std::int32_t tag :
         {Parameter::kRelease, Parameter::kShape, Parameter::kDamper, Parameter::kVolume}) {
        // The tag indexes kBassParameters directly, so each tag here has to be a valid index into
        // that table.
        const char* const name = kBassParameters[static_cast<std::size_t>(tag)].title;
        const BassControlRow& knob = row(tag, ControlKind::kKnob);
        const Point c{knob.x + kKnobSize / 2.0, knob.y + kKnobSize / 2.0};
        // Chrome cup washer, then a black dome knob whose dot the toolkit draws.
        circle(cr, {c.x + 1, c.y + 2}, kKnobSize / 2.0 + 0.5);
        setColour(cr, rgb(0x000000, 0.4));
        cairo_fill(cr);
        circle(cr, c, kKnobSize / 2.0);
        fillVertical(cr, c.y - kKnobSize / 2.0, c.y + kKnobSize / 2.0, rgb(0xf2f3f4),
                     rgb(0x70747a));
        // Angle 0 fixes the knurls. A zero cap ratio gives the cap no radius, and with the pointer
        // off only the skirt shows, 1.5 px inside the washer.
        drawKnob(cr, c, 0, {kKnobSize / 2.0 - 1.5, 0.0, false, 0});

        const BassControlRow& box = row(tag, ControlKind::kDisplay);
        const Rect r{static_cast<double>(box.x), static_cast<double>(box.y), kDisplayWidth,
                     kDisplayHeight};
        // A 1.5 px near-black frame around the display, then the blue face with a faint line along
        // its top.
        roundedRectangle(cr, r.inset(-1.5, -1.5), 2.5);
        setColour(cr, rgb(0x0d0e10));
        cairo_fill(cr);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        fillVertical(cr, r.y, r.bottom(), kDisplayTop, kDisplayBottom);
        cairo_move_to(cr, r.x, r.y + 0.5);
        cairo_line_to(cr, r.right(), r.y + 0.5);
        setColour(cr, rgb(0x000000, 0.25));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        canvas.text(name, kLabelStyle, {r.centre().x, r.y - 7});
    }
}

// The button covers the switch bitmap's width and half its height. The oval widens that by 7 px at
// each side and 5 px at top and bottom.
Rect randomOval() {
    const BassControlRow& sw = row(kRandomTag, ControlKind::kRandomSwitch);
    const Rect button{static_cast<double>(sw.x), static_cast<double>(sw.y),
                      static_cast<double>(kSwitchBitmap.width),
                      static_cast<double>(kSwitchBitmap.height / 2)};
    return button.inset(-7, -5);
}

void randomArea(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const Rect oval = randomOval();
    const auto ellipse = [&](Rect r) {
        cairo_save(cr);
        cairo_translate(cr, r.centre().x, r.centre().y);
        cairo_scale(cr, r.width / 2, r.height / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    // A shadow offset down and right, a 2 px chrome ring, then the black well the switch sits in,
    // with its label 9 px above.
    ellipse(oval.inset(-2, -2).movedBy(0.5, 1.5));
    setColour(cr, rgb(0x000000, 0.4));
    cairo_fill(cr);
    ellipse(oval.inset(-2, -2));
    fillVertical(cr, oval.y - 2, oval.bottom() + 2, rgb(0xf2f3f4), rgb(0x6b6f75));
    ellipse(oval);
    setColour(cr, rgb(0x131315));
    cairo_fill(cr);
    canvas.text("Random", kLabelStyle, {oval.centre().x, oval.y - 9});
}

void nameAndLogo(Canvas& canvas, double width, double height) {
    const BassControlRow& about = row(kAboutTag, ControlKind::kAboutArea);
    const Rect area{static_cast<double>(about.x), static_cast<double>(about.y), kAboutWidth,
                    kAboutHeight};
    // The name is centred in the about area, half a pixel low. The logo gets an 88 by 20 box in
    // the lower right corner.
    const TextStyle name{Typeface::Script, 22, kGold, 0.6, rgb(0x000000, 0.7), 1.0};
    canvas.text("Ostrel", name, {area.centre().x, area.centre().y + 0.5});
    drawLogo(canvas, {width - 96, height - 30, 88, 20}, {kCream.withAlpha(0.85), kAccent});
}

} // namespace

// Layers are painted in order, each over the last: backdrop, body, plate, then the neck over the
// body's pocket, the bridge, and the strings over both. The controls, Random area, name and logo
// go on top. The picture is opaque, as the BMP it is written to must be.
Bitmap drawBassBackground(const FontBook& fonts) {
    Image image(kBackgroundBitmap.width, kBackgroundBitmap.height, false);
    Canvas canvas(image, fonts);
    cairo_t* cr = canvas.cr();
    backdrop(cr, image.width(), image.height());
    body(canvas, image.width(), image.height());
    plate(cr);
    neck(image, canvas);
    bridge(cr);
    drawStrings(cr, kBridgeX, image.width(), 0, true);
    controls(canvas);
    randomArea(canvas);
    nameAndLogo(canvas, image.width(), image.height());
    return {"backgroundBitmap", kBackgroundBitmap.resource, FileKind::Bmp, 1, 1, std::move(image),
            canvas.labels()};
}

} // namespace Artwork
