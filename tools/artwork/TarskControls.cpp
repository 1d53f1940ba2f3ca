// Control pictures of the synthesizer. Every multi-frame picture keeps the same outline in all
// its frames, so changing frames never leaves traces of the previous one.
#include "tools/artwork/TarskControls.h"

#include "tools/artwork/DialAngles.h"
#include "tools/artwork/Knob.h"
#include "tools/artwork/TarskStyle.h"

#include <array>
#include <cmath>

namespace Artwork {
namespace {

using namespace TarskStyle;

// Runs draw(canvas, frameIndex) with the origin at each frame's corner and drawing clipped to it.
template <typename Draw>
void eachFrame(Canvas& canvas, int count, double width, double height, bool stacked, Draw draw) {
    // The save and restore around each frame undo the translate and the clip, so frames don't
    // shift or clip one another. Stacked frames go downwards, height apart; otherwise they go
    // across, width apart.
    cairo_t* cr = canvas.cr();
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        cairo_translate(cr, stacked ? 0 : width * i, stacked ? height * i : 0);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_clip(cr);
        draw(canvas, i);
        cairo_restore(cr);
    }
}

// Collects the Bitmap fields; columns and rows give the grid of frames in the picture.
Bitmap finish(std::string name, std::string file, FileKind kind, int columns, int rows, Image image,
              const Canvas& canvas) {
    return {std::move(name),  std::move(file), kind, columns, rows,
            std::move(image), canvas.labels()};
}

// A raised plastic key filling rect; pressed keys sit lower and darker.
void key(cairo_t* cr, Rect r, bool pressed) {
    // A 1 px near-black rim around the rectangle, then the face inside it.
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    setColour(cr, rgb(0x050506));
    cairo_fill(cr);
    const Rect face = r.inset(1, 1);
    cairo_rectangle(cr, face.x, face.y, face.width, face.height);
    // When pressed, the face gradient runs from dark to lighter going down, the reverse of the
    // raised key.
    if (pressed)
        fillVertical(cr, face.y, face.bottom(), rgb(0x17181b), rgb(0x25272b));
    else
        fillVertical(cr, face.y, face.bottom(), rgb(0x474a51), rgb(0x2a2c31));
    // Bevel: light on the upper left when raised, on the lower right when pressed.
    cairo_set_line_width(cr, 1);
    // Lines run along x.5 or y.5 so that 1 px strokes fill whole pixels. When pressed, the faint
    // highlight is only the bottom edge; when raised, it is the left and top edges.
    setColour(cr, rgb(0xffffff, pressed ? 0.05 : 0.2));
    if (pressed) {
        cairo_move_to(cr, face.x + 0.5, face.bottom() - 0.5);
        cairo_line_to(cr, face.right() - 0.5, face.bottom() - 0.5);
    } else {
        cairo_move_to(cr, face.x + 0.5, face.bottom() - 1);
        cairo_line_to(cr, face.x + 0.5, face.y + 0.5);
        cairo_line_to(cr, face.right() - 1, face.y + 0.5);
    }
    cairo_stroke(cr);
    // The shadow takes the opposite edges: top and left when pressed, bottom and right when
    // raised.
    setColour(cr, rgb(0x000000, pressed ? 0.5 : 0.35));
    if (pressed) {
        cairo_move_to(cr, face.x + 0.5, face.bottom() - 1);
        cairo_line_to(cr, face.x + 0.5, face.y + 0.5);
        cairo_line_to(cr, face.right() - 0.5, face.y + 0.5);
    } else {
        cairo_move_to(cr, face.x + 1, face.bottom() - 0.5);
        cairo_line_to(cr, face.right() - 0.5, face.bottom() - 0.5);
        cairo_line_to(cr, face.right() - 0.5, face.y + 1);
    }
    cairo_stroke(cr);
}

// Segments a to g of a seven-segment digit, and which are lit for 0..9.
constexpr std::array<std::uint8_t, 10> kSegmentsOf{0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                                   0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// Builds a six-sided path from the tip at from to the tip at to, with corners half the thickness
// along the bar and half to each side. from and to must differ, since the code divides by length.
// For from (2.45, 2.5), to (7.55, 2.5) and thickness 1.9, the corners are at x 3.4 and 6.6 and y
// 1.55 and 3.45.
void segment(cairo_t* cr, Point from, Point to, double thickness) {
    // A bar with pointed ends, as on a real display.
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    // The unit vector along the bar; (-uy, ux) is the perpendicular used for the sides.
    const double ux = dx / length;
    const double uy = dy / length;
    const double h = thickness / 2;
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, from.x + ux * h - uy * h, from.y + uy * h + ux * h);
    cairo_line_to(cr, to.x - ux * h - uy * h, to.y - uy * h + ux * h);
    cairo_line_to(cr, to.x, to.y);
    cairo_line_to(cr, to.x - ux * h + uy * h, to.y - uy * h - ux * h);
    cairo_line_to(cr, from.x + ux * h + uy * h, from.y + uy * h - ux * h);
    cairo_close_path(cr);
}

// Coordinates lie within one 10 by 20 px cell of the digit strip. Bit s of the digit's mask lights
// bars[s]. digit must be 0 to 9, since it indexes kSegmentsOf directly.
void digitSegments(cairo_t* cr, int digit) {
    const double left = 2.0;
    const double right = 8.0;
    const double top = 2.5;
    const double middle = 10.0;
    const double bottom = 17.5;
    const double t = 1.9;
    const double g = 0.45; // gap between neighbouring segments
    // Each bar is shortened by g at ends that meet another bar, so the pointed tips leave a small
    // dark gap between them.
    const std::array<std::pair<Point, Point>, 7> bars{{
        {{left + g, top}, {right - g, top}},
        {{right, top + g}, {right, middle - g}},
        {{right, middle + g}, {right, bottom - g}},
        {{left + g, bottom}, {right - g, bottom}},
        {{left, middle + g}, {left, bottom - g}},
        {{left, top + g}, {left, middle - g}},
        {{left + g, middle}, {right - g, middle}},
    }};
    const std::uint8_t lit = kSegmentsOf[static_cast<std::size_t>(digit)];
    for (std::size_t s = 0; s < bars.size(); ++s) {
        // Unlit segments are painted first, in the dark colour, so the display shows its unused
        // segments.
        if (lit & (1u << s))
            continue;
        segment(cr, bars[s].first, bars[s].second, t);
        setColour(cr, kSegmentDark);
        cairo_fill(cr);
    }
    // Lit segments: a soft halo first, then the bright bar.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t s = 0; s < bars.size(); ++s) {
            if (!(lit & (1u << s)))
                continue;
            segment(cr, bars[s].first, bars[s].second, t);
            if (pass == 0) {
                setColour(cr, kSegmentLit.withAlpha(0.35));
                // A 1.6 px stroke reaches 0.8 px outside the bar's outline.
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
            } else {
                setColour(cr, kSegmentLit);
                cairo_fill(cr);
            }
        }
}

} // namespace

// The same colour that drawDigits fills its strip with.
Colour digitWindowColour() {
    return kDisplayWindow;
}

// The frames are stacked in one column, and frame i uses dialAngle(i / (kDialFrames - 1)), so the
// first frame gets 0 and the last gets 1.
Bitmap drawDialStrip(const FontBook& fonts, const std::string& file) {
    Image image(kDialSize, kDialSize * kDialFrames, true);
    Canvas canvas(image, fonts);
    eachFrame(canvas, kDialFrames, kDialSize, kDialSize, true, [](Canvas& c, int i) {
        drawKnob(c.cr(), {kDialSize / 2.0, kDialSize / 2.0},
                 dialAngle(static_cast<double>(i) / (kDialFrames - 1)),
                 {kDialRadius, 0.66, true, 1.7});
    });
    return finish("knob", file, FileKind::Png, 1, kDialFrames, std::move(image), canvas);
}

// One frame per selector position, each drawn at selectorAngle of its index.
Bitmap drawSelectorStrip(const FontBook& fonts, const std::string& file) {
    Image image(kSelectorSize, kSelectorSize * kSelectorPositions, true);
    Canvas canvas(image, fonts);
    eachFrame(canvas, kSelectorPositions, kSelectorSize, kSelectorSize, true, [](Canvas& c, int i) {
        drawKnob(c.cr(), {kSelectorSize / 2.0, kSelectorSize / 2.0}, selectorAngle(i),
                 {kSelectorRadius, 0.62, true, 2.2});
    });
    return finish("knob_range_waveform", file, FileKind::Png, 1, kSelectorPositions,
                  std::move(image), canvas);
}

// Frame 0 is off and frame 1 is on. Both draw the same bezel and slot, so only the lever and the
// glow change.
Bitmap drawSlideSwitch(const FontBook& fonts, const std::string& name, const std::string& file,
                       int width, int frameHeight) {
    Image image(width, frameHeight * 2, true);
    Canvas canvas(image, fonts);
    eachFrame(canvas, 2, width, frameHeight, true, [&](Canvas& c, int on) {
        cairo_t* cr = c.cr();
        const double w = width;
        const double h = frameHeight;
        // Bezel plate, identical in both frames.
        roundedRectangle(cr, {0.5, 0.5, w - 1, h - 1}, 3);
        fillVertical(cr, 0, h, rgb(0x33363b), rgb(0x1c1d20));
        // The path is built again because the fill consumed it.
        roundedRectangle(cr, {0.5, 0.5, w - 1, h - 1}, 3);
        setColour(cr, rgb(0x050506));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // A faint highlight along the top inside edge.
        cairo_move_to(cr, 3, 1.5);
        cairo_line_to(cr, w - 3, 1.5);
        setColour(cr, rgb(0xffffff, 0.12));
        cairo_stroke(cr);

        // An 8 px slot centred vertically, 4 px in from each side.
        const Rect slot{4, h / 2 - 4, w - 8, 8};
        roundedRectangle(cr, slot, 2.5);
        setColour(cr, rgb(0x070708));
        cairo_fill(cr);
        // The uncovered half of the slot glows when the switch is on.
        const double leverWidth = std::round((slot.width + 2) / 2);
        // Only the on rectangle is drawn. For the 38 px switch it spans x 5 to 19, ending where
        // the lever starts.
        const Rect uncovered =
            on ? Rect{slot.x + 1, slot.y + 1, slot.width - leverWidth, slot.height - 2}
               : Rect{slot.x + leverWidth - 1, slot.y + 1, slot.width - leverWidth,
                      slot.height - 2};
        if (on) {
            roundedRectangle(cr, uncovered, 2);
            fillVertical(cr, uncovered.y, uncovered.bottom(), rgb(0xff8a5c), kAccent);
            roundedRectangle(cr, uncovered.inset(-0.5, -0.5), 2.5);
            setColour(cr, kAccent.withAlpha(0.4));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        // The lever: brushed aluminium with grip ridges.
        const double leverX = on ? slot.right() - leverWidth + 1 : slot.x - 1;
        const Rect lever{leverX, slot.y - 2, leverWidth, slot.height + 4};
        // A 1 px drop shadow below the lever.
        roundedRectangle(cr, lever.movedBy(0, 1), 2);
        setColour(cr, rgb(0x000000, 0.5));
        cairo_fill(cr);
        roundedRectangle(cr, lever, 2);
        fillVertical(cr, lever.y, lever.bottom(), rgb(0xeceef0), rgb(0x8b9097));
        roundedRectangle(cr, lever, 2);
        setColour(cr, rgb(0x111214));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1);
        for (int i = -1; i <= 1; ++i) {
            const double x = std::round(lever.centre().x) + 2.5 * i + 0.5;
            cairo_move_to(cr, x, lever.y + 3);
            cairo_line_to(cr, x, lever.bottom() - 3);
            setColour(cr, rgb(0x000000, 0.3));
            cairo_stroke(cr);
            cairo_move_to(cr, x + 1, lever.y + 3);
            cairo_line_to(cr, x + 1, lever.bottom() - 3);
            setColour(cr, rgb(0xffffff, 0.35));
            cairo_stroke(cr);
        }
    });
    return finish(name, file, FileKind::Png, 1, 2, std::move(image), canvas);
}

// One 100 by 20 strip of ten 10 px cells side by side (stacked is false), with digit 0 at the
// left. The window colour is filled once over the whole strip before the segments.
Bitmap drawDigits(const FontBook& fonts, const std::string& file) {
    Image image(100, 20, false);
    Canvas canvas(image, fonts);
    cairo_rectangle(canvas.cr(), 0, 0, 100, 20);
    setColour(canvas.cr(), kDisplayWindow);
    cairo_fill(canvas.cr());
    eachFrame(canvas, 10, 10, 20, false,
              [](Canvas& c, int digit) { digitSegments(c.cr(), digit); });
    // Ten columns in one row, stored as BMP.
    return finish("digits", file, FileKind::Bmp, 10, 1, std::move(image), canvas);
}

// Two stacked 13 by 14 frames, raised then pressed.
Bitmap drawArrowButton(const FontBook& fonts, const std::string& name, const std::string& file,
                       bool up) {
    constexpr int kWidth = 13;
    constexpr int kFrame = 14;
    Image image(kWidth, kFrame * 2, false);
    Canvas canvas(image, fonts);
    eachFrame(canvas, 2, kWidth, kFrame, true, [&](Canvas& c, int pressed) {
        cairo_t* cr = c.cr();
        key(cr, {0, 0, kWidth, kFrame}, pressed);
        const double cx = kWidth / 2.0;
        // When pressed, the arrow drops 0.5 px along with the key face.
        const double cy = kFrame / 2.0 + (pressed ? 0.5 : 0);
        // tip places the apex 2.2 px above the centre for up and 2.2 px below otherwise. The base
        // lies as far on the other side and is 6.4 px wide.
        const double tip = up ? -2.2 : 2.2;
        cairo_move_to(cr, cx, cy + tip);
        cairo_line_to(cr, cx + 3.2, cy - tip);
        cairo_line_to(cr, cx - 3.2, cy - tip);
        cairo_close_path(cr);
        setColour(cr, pressed ? kAccent : kLegend);
        cairo_fill(cr);
    });
    return finish(name, file, FileKind::Bmp, 1, 2, std::move(image), canvas);
}

// Two stacked 31 by 15 key frames, raised then pressed.
Bitmap drawPushButton(const FontBook& fonts, const std::string& file) {
    constexpr int kWidth = 31;
    constexpr int kFrame = 15;
    Image image(kWidth, kFrame * 2, false);
    Canvas canvas(image, fonts);
    eachFrame(canvas, 2, kWidth, kFrame, true, [](Canvas& c, int pressed) {
        cairo_t* cr = c.cr();
        key(cr, {0, 0, kWidth, kFrame}, pressed);
        // A lamp strip that lights while the key is held.
        const Rect lamp{kWidth / 2.0 - 6, kFrame / 2.0 - 1 + (pressed ? 0.5 : 0), 12, 2.5};
        // The 12 by 2.5 px lamp drops 0.5 px when pressed. It is dark when up, and lit with a 1 px
        // halo ring when pressed.
        roundedRectangle(cr, lamp, 1);
        setColour(cr, pressed ? kSegmentLit : rgb(0x3a130c));
        cairo_fill(cr);
        if (pressed) {
            roundedRectangle(cr, lamp.inset(-1, -1), 1.5);
            setColour(cr, kSegmentLit.withAlpha(0.3));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    });
    return finish("push_button", file, FileKind::Bmp, 1, 2, std::move(image), canvas);
}

// Two 11 px frames stacked, the lit one above the dark one.
Bitmap drawLed(const FontBook& fonts, const std::string& file) {
    Image image(11, 22, true);
    Canvas canvas(image, fonts);
    // Upper frame lit, lower frame dark.
    eachFrame(canvas, 2, 11, 11, true, [](Canvas& c, int dark) {
        cairo_t* cr = c.cr();
        const Point centre{5.5, 5.5};
        circle(cr, centre, 5.5);
        // The bezel disc shades from near-black at the top to lighter at the bottom, so it looks
        // recessed.
        fillVertical(cr, 0, 11, rgb(0x050506), rgb(0x2a2c30));
        // The lens gradient starts at a point up and left of centre and reaches its outer colour
        // at radius 4.3, which leaves a 1.2 px bezel ring around it.
        cairo_pattern_t* lens = cairo_pattern_create_radial(4.6, 4.4, 0.3, 5.5, 5.5, 4.3);
        if (dark) {
            cairo_pattern_add_color_stop_rgb(lens, 0, 0.30, 0.09, 0.06);
            cairo_pattern_add_color_stop_rgb(lens, 1, 0.11, 0.03, 0.02);
        } else {
            cairo_pattern_add_color_stop_rgb(lens, 0, 1.0, 0.93, 0.78);
            cairo_pattern_add_color_stop_rgb(lens, 0.45, 1.0, 0.42, 0.16);
            cairo_pattern_add_color_stop_rgb(lens, 1, 0.72, 0.13, 0.04);
        }
        cairo_set_source(cr, lens);
        circle(cr, centre, 4.3);
        cairo_fill(cr);
        cairo_pattern_destroy(lens);
        // A small specular dot in the upper left, brighter on the lit frame.
        circle(cr, {4.2, 3.9}, 1.2);
        setColour(cr, rgb(0xffffff, dark ? 0.3 : 0.6));
        cairo_fill(cr);
    });
    return finish("led", file, FileKind::Png, 1, 2, std::move(image), canvas);
}

// The cap covers only the top kHandleVisibleHeight px of the 13 by 21 picture; the rows below it
// are not drawn on.
Bitmap drawSliderHandle(const FontBook& fonts, const std::string& file) {
    Image image(13, 21, true);
    Canvas canvas(image, fonts);
    cairo_t* cr = canvas.cr();
    const Rect cap{0.5, 0.5, 12, kHandleVisibleHeight - 1};
    roundedRectangle(cr, cap, 2);
    fillVertical(cr, cap.y, cap.bottom(), rgb(0x4a4d54), rgb(0x141518));
    // Grip: two ridges each side of the index line.
    cairo_set_line_width(cr, 1);
    // The ridges sit on half-pixel x so each 1 px line is sharp; the index line at 6.5 is in the
    // middle of the 13 px width.
    for (const double x : {2.5, 4.0, 9.0, 10.5}) {
        cairo_move_to(cr, x, cap.y + 2.5);
        cairo_line_to(cr, x, cap.bottom() - 2.5);
        setColour(cr, rgb(0xffffff, 0.14));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 6.5, cap.y + 1.5);
    cairo_line_to(cr, 6.5, cap.bottom() - 1.5);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, kLegend);
    cairo_stroke(cr);
    // The outline is stroked last so it sits over the ridges and the index line.
    roundedRectangle(cr, cap, 2);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0x000000, 0.9));
    cairo_stroke(cr);
    // A highlight just inside the top edge.
    cairo_move_to(cr, 2, 1.5);
    cairo_line_to(cr, 11, 1.5);
    setColour(cr, rgb(0xffffff, 0.3));
    cairo_stroke(cr);
    return finish("slider_handle", file, FileKind::Png, 1, 1, std::move(image), canvas);
}

} // namespace Artwork
