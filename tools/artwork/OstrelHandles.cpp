// The pictures that move over the bass: the knob dot, the pickup and the plectrum that slide
// along the strings, and the Random button.
#include "tools/artwork/OstrelPictures.h"

#include "tools/artwork/BassGeometry.h"
#include "tools/artwork/Logo.h"

#include <cmath>

namespace Artwork {

using namespace Ostrelsx;
using namespace Bass;

// The knob dot is two discs on the same centre: a 3.9 px disc of 45% black, then a 3.1 px pearl
// disc over it, so a 0.8 px dark ring shows around the dot. The two 1s before the image are the
// column and row counts, as in the finish calls of the synthesizer's controls, so this picture is
// a single frame.
Bitmap drawBassKnobHandle(const FontBook& fonts) {
    Image image(kKnobHandleBitmap.width, kKnobHandleBitmap.height, true);
    Canvas canvas(image, fonts);
    cairo_t* cr = canvas.cr();
    const Point c{image.width() / 2.0, image.height() / 2.0};
    circle(cr, c, 3.9);
    setColour(cr, rgb(0x000000, 0.45));
    cairo_fill(cr);
    // The pearl gradient's bright inner circle sits 0.8 px left of and 0.9 px above the centre and
    // fades to the outer colour at radius 3.1, so the highlight reads as light from the upper
    // left.
    cairo_pattern_t* pearl = cairo_pattern_create_radial(c.x - 0.8, c.y - 0.9, 0.3, c.x, c.y, 3.1);
    cairo_pattern_add_color_stop_rgb(pearl, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(pearl, 1, 0.86, 0.82, 0.72);
    cairo_set_source(cr, pearl);
    circle(cr, c, 3.1);
    cairo_fill(cr);
    cairo_pattern_destroy(pearl);
    return {"knobHandleBitmap", kKnobHandleBitmap.resource, FileKind::Png, 1, 1, std::move(image),
            canvas.labels()};
}

// A four-pole soapbar; the strings run over it, so the picture carries them too.
Bitmap drawBassPickup(const FontBook& fonts) {
    Image image(kPickupBitmap.width, kPickupBitmap.height, true);
    Canvas canvas(image, fonts);
    cairo_t* cr = canvas.cr();
    const double w = image.width();
    const double h = image.height();
    // The cover is 38 px wide and centred horizontally. It starts 3 px down and ends 4 px above
    // the bottom, which leaves room below it for the shadow.
    const Rect cover{w / 2 - 19, 3, 38, h - 7};
    // Four shadow layers of 10% black each, offset 1.5 right and 2.5 down. The first is grown by
    // 3.2 px a side and each later one by 0.8 px less, and because they overlap the shadow darkens
    // inwards: a spot under all four is about 34% dark (1 - 0.9^4), while the outer fringe is only
    // 10%.
    for (int i = 4; i >= 1; --i) {
        roundedRectangle(cr, cover.movedBy(1.5, 2.5).inset(-i * 0.8, -i * 0.8), 7 + i);
        setColour(cr, rgb(0x000000, 0.1));
        cairo_fill(cr);
    }
    roundedRectangle(cr, cover, 7);
    fillVertical(cr, cover.y, cover.bottom(), rgb(0x2e3034), rgb(0x121315));
    // The sheen fills a path 1 px inside the cover so the dark edge stays untouched. It rises from
    // clear at the left to 10% white at 30% of the width and is clear again from 55% onwards.
    roundedRectangle(cr, cover.inset(1, 1), 6);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(cover.x, 0, cover.right(), 0);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(sheen, 0.3, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(sheen, 0.55, 1, 1, 1, 0.0);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    // The fills above consumed the path, so the outline is built again for the edge stroke, which
    // comes last so nothing covers it.
    roundedRectangle(cr, cover, 7);
    setColour(cr, rgb(0x000000, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // stringYs gives heights in the coordinates of the whole bass, and subtracting the pickup
    // slider row's y maps them into this picture so each pole lands under its string. drawStrings
    // below gets -top for the same reason.
    const double top = row(Parameter::kPickUp, ControlKind::kPickupSlider).y;
    for (const double y : stringYs())
        for (const double x : {cover.x + 11, cover.right() - 11}) {
            circle(cr, {x, y - top}, 2.6);
            cairo_pattern_t* pole =
                cairo_pattern_create_radial(x - 0.8, y - top - 0.8, 0.2, x, y - top, 2.6);
            cairo_pattern_add_color_stop_rgb(pole, 0, 1, 1, 1);
            cairo_pattern_add_color_stop_rgb(pole, 1, 0.42, 0.44, 0.47);
            cairo_set_source(cr, pole);
            cairo_fill(cr);
            cairo_pattern_destroy(pole);
        }
    // The strings over the cover, with their shadows on it.
    cairo_save(cr);
    // Clipping to the cover grown by 4 px keeps the strings and their shadows on the pickup and a
    // thin margin round it, instead of across the full width of the picture.
    roundedRectangle(cr, cover.inset(-4, -4), 10);
    cairo_clip(cr);
    drawStrings(cr, 0, w, -top, true);
    cairo_restore(cr);
    return {"pickupBitmap",   kPickupBitmap.resource, FileKind::Png, 1, 1,
            std::move(image), canvas.labels()};
}

// A plectrum held over the first string, its tip just touching it.
Bitmap drawBassPick(const FontBook& fonts) {
    Image image(kPickBitmap.width, kPickBitmap.height, true);
    Canvas canvas(image, fonts);
    cairo_t* cr = canvas.cr();
    const double w = image.width();
    // Traces the plectrum outline shifted by (dx, dy): the tip at (centre, kPickTipY), the sides
    // curving out to 17 px either side of the centre at y 12, and a rounded top at y 1. The shadow
    // and the body both come from this lambda, so the two shapes stay identical.
    const auto outline = [&](double dx, double dy) {
        const double cx = w / 2 + dx;
        cairo_move_to(cr, cx, kPickTipY + dy);
        cairo_curve_to(cr, cx - 6, kPickTipY - 4 + dy, cx - 17, kPickTipY - 20 + dy, cx - 17,
                       12 + dy);
        cairo_curve_to(cr, cx - 17, 4 + dy, cx - 9, 1 + dy, cx, 1 + dy);
        cairo_curve_to(cr, cx + 9, 1 + dy, cx + 17, 4 + dy, cx + 17, 12 + dy);
        cairo_curve_to(cr, cx + 17, kPickTipY - 20 + dy, cx + 6, kPickTipY - 4 + dy, cx,
                       kPickTipY + dy);
        cairo_close_path(cr);
    };
    // The shadow is the outline moved 1.2 right and 1.6 down in 35% black. It is filled before the
    // body, so the body covers all of it except its lower right edge.
    outline(1.2, 1.6);
    setColour(cr, rgb(0x000000, 0.35));
    cairo_fill(cr);
    outline(0, 0);
    // The body gradient runs diagonally from the top left corner to the right side at tip height,
    // from the lighter colour at the top left to the darker one towards the lower right.
    cairo_pattern_t* celluloid = cairo_pattern_create_linear(0, 0, w, kPickTipY);
    cairo_pattern_add_color_stop_rgb(celluloid, 0, 0.97, 0.45, 0.22);
    cairo_pattern_add_color_stop_rgb(celluloid, 1, 0.70, 0.17, 0.07);
    cairo_set_source(cr, celluloid);
    // fill_preserve keeps the outline for the dark rim stroke that follows.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(celluloid);
    setColour(cr, rgb(0x3a0e05, 0.8));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Gloss along the upper rim, then the maker's mark pressed into the middle.
    cairo_save(cr);
    // Clipping to the outline keeps the 1.5 px gloss stroke from spilling past the rim.
    outline(0, 0);
    cairo_clip(cr);
    // cairo angles grow clockwise because y points down, so 1.1π to 1.9π is the upper part of a
    // circle. With centre y 14 and radius 13, its top reaches y 1, the top of the outline.
    cairo_arc(cr, w / 2, 14, 13, M_PI * 1.1, M_PI * 1.9);
    setColour(cr, rgb(0xffffff, 0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The 12 px logo is centred horizontally at y 11. It is drawn after the restore, so it is not
    // clipped to the plectrum.
    drawLogo(canvas, {w / 2 - 6, 11, 12, 12}, {rgb(0x5a1808, 0.7), rgb(0xffc9a8, 0.8)}, true);
    return {"pickBitmap",     kPickBitmap.resource, FileKind::IndexedPng, 1, 1,
            std::move(image), canvas.labels()};
}

// Frame 0 above frame 1: the button up, then pressed. Each frame starts as the background under
// the switch, so the corners match the picture exactly.
Bitmap drawBassRandomSwitch(const FontBook& fonts, const Image& backgroundImage) {
    // sw gives the switch's position on the background, and its x and y pick the patch of
    // background copied into each frame.
    const BassControlRow& sw = row(kRandomTag, ControlKind::kRandomSwitch);
    // Integer half of the bitmap height; each frame is that many rows.
    const int frame = kSwitchBitmap.height / 2;
    Image image(kSwitchBitmap.width, kSwitchBitmap.height, false);
    Canvas canvas(image, fonts);
    cairo_t* cr = canvas.cr();
    for (int pressed = 0; pressed < 2; ++pressed) {
        cairo_save(cr);
        // Frame 1 is drawn one frame height lower, and the clip keeps each pass inside its own
        // frame.
        cairo_translate(cr, 0, frame * pressed);
        cairo_rectangle(cr, 0, 0, kSwitchBitmap.width, frame);
        cairo_clip(cr);
        // Offsetting the background by -sw.x, -sw.y puts the background pixel at (sw.x, sw.y) at
        // the frame's top left corner, so both frames begin as the same patch.
        cairo_set_source_surface(cr, backgroundImage.surface(), -sw.x, -sw.y);
        cairo_paint(cr);
        // The pill is inset 1.5 px on each side; when pressed, it sits 0.8 px lower.
        const Rect pill{1.5, 1.5 + pressed * 0.8, kSwitchBitmap.width - 3.0, frame - 3.0};
        // The shadow falls 1.2 px below the raised pill but only 0.2 px below the pressed one, so
        // the pill seems pushed into the panel. Using half the height as the corner radius gives
        // fully round ends.
        roundedRectangle(cr, pill.movedBy(0, 1.2 - pressed), pill.height / 2);
        setColour(cr, rgb(0x000000, 0.6));
        cairo_fill(cr);
        roundedRectangle(cr, pill, pill.height / 2);
        // When pressed, the gradient runs from dark at the top to lighter at the bottom, the
        // reverse of the raised frame's light top.
        if (pressed)
            fillVertical(cr, pill.y, pill.bottom(), rgb(0x9a2a10), rgb(0xd8482a));
        else
            fillVertical(cr, pill.y, pill.bottom(), rgb(0xff8a5c), rgb(0xb8350f));
        // Three dice pips.
        for (const double t : {-1.0, 0.0, 1.0}) {
            // For t = -1, 0 and 1 the pips sit at (-5, +2.2), (0, 0) and (5, -2.2) from the
            // centre, a diagonal rising to the right. Pressed pips are dimmer: alpha 0.7 against
            // 0.95.
            circle(cr, {pill.centre().x + t * 5, pill.centre().y - t * 2.2}, 1.2);
            setColour(cr, rgb(0xfff4e6, pressed ? 0.7 : 0.95));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    // One column of two frames, stored as BMP.
    return {"switchBitmap",   kSwitchBitmap.resource, FileKind::Bmp, 1, 2,
            std::move(image), canvas.labels()};
}

} // namespace Artwork
