// The synthesizer's panel: header, four sections and the bottom strip, each legend placed from
// the rectangle of the control it names.
#include "tools/artwork/TarskPanel.h"

#include "tools/artwork/DialAngles.h"
#include "tools/artwork/Knob.h"
#include "tools/artwork/Logo.h"
#include "tools/artwork/TarskControls.h"
#include "tools/artwork/TarskStyle.h"
#include "tools/artwork/Texture.h"
#include "tools/artwork/WaveGlyphs.h"

#include <array>
#include <cmath>
#include <vector>

namespace Artwork {
namespace {

using namespace TarskStyle;

// Height of the header band; the brushed texture starts below it and the section dividers start 4
// below it.
constexpr double kHeaderHeight = 17;
constexpr double kTitleY = 23;    // section titles, at half the height of capitals
// The strip fill starts at this line, the brushed texture stops here and the section dividers stop
// 4 above it.
constexpr double kStripY = 276.5; // the engraved line above the bottom strip
constexpr double kStripLabelY = 286;
// In dialScale a major tick runs from 17.5 to 21 and a minor one from 18.3 to 20, so major ticks
// stick out at both ends.
constexpr double kTickInner = 18; // dial scale, from the knob centre
constexpr double kTickOuter = 20;
constexpr double kNumberRadius = 24.5;
constexpr double kDialLabelRise = 32; // knob legends sit this far above the knob centre
// Every selector position is drawn as a major tick from 24 to 27, and its legend or glyph is
// centred 33.5 out.
constexpr double kSelectorTickInner = 24;
constexpr double kSelectorTickOuter = 27;
constexpr double kSelectorLegendRadius = 33.5;
// The bottom strip is dense: its legends are a size smaller.
constexpr TextStyle kStripLabel{Typeface::Label, 6.5, kLegend, 0.2};

// The angle is in radians from the positive x axis; cairo's y axis points down, so a growing angle
// turns clockwise on screen.
Point polar(Point c, double radius, double angle) {
    return {c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius};
}

// The dark line is centred on the pixel column floor(x) and the light one on the column to its
// right, which reads as a groove. Adding 0.5 keeps the one-pixel stroke inside a single column
// instead of smearing it over two: x = 100.7 gives 100.5 and 101.5.
void engraveVertical(cairo_t* cr, double x, double top, double bottom) {
    cairo_set_line_width(cr, 1);
    setColour(cr, kEngraveDark);
    cairo_move_to(cr, std::floor(x) + 0.5, top);
    cairo_line_to(cr, std::floor(x) + 0.5, bottom);
    cairo_stroke(cr);
    setColour(cr, kEngraveLight);
    cairo_move_to(cr, std::floor(x) + 1.5, top);
    cairo_line_to(cr, std::floor(x) + 1.5, bottom);
    cairo_stroke(cr);
}

// Works like engraveVertical, but on pixel rows: the dark row is floor(y) and the light row is the
// one below it.
void engraveHorizontal(cairo_t* cr, double y, double left, double right) {
    cairo_set_line_width(cr, 1);
    setColour(cr, kEngraveDark);
    cairo_move_to(cr, left, std::floor(y) + 0.5);
    cairo_line_to(cr, right, std::floor(y) + 0.5);
    cairo_stroke(cr);
    setColour(cr, kEngraveLight);
    cairo_move_to(cr, left, std::floor(y) + 1.5);
    cairo_line_to(cr, right, std::floor(y) + 1.5);
    cairo_stroke(cr);
}

// A disc of radius 3.2 shaded from light at the top to dark at the bottom, then a thin dark
// outline, then a slot sloping down from (-2, -1) to (+2, +1) about the centre.
void screw(cairo_t* cr, Point c) {
    circle(cr, c, 3.2);
    fillVertical(cr, c.y - 3.2, c.y + 3.2, rgb(0x9ea2a8), rgb(0x3d4045));
    circle(cr, c, 3.2);
    setColour(cr, rgb(0x000000, 0.7));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, rgb(0x1d1e21));
    cairo_move_to(cr, c.x - 2, c.y - 1);
    cairo_line_to(cr, c.x + 2, c.y + 1);
    cairo_stroke(cr);
}

// A recessed window with a dark bevel, for displays and the LED row.
void window(cairo_t* cr, Rect r, Colour fill) {
    // The layers are painted in order, and each one covers the one before. A faint light rim
    // reaches 1 beyond r, and a black bevel reaches 0.5 beyond r, shifted up half a pixel. The
    // light then shows mainly along the bottom edge, so the window looks sunk into the panel.
    roundedRectangle(cr, r.inset(-1, -1), 2.5);
    setColour(cr, rgb(0xffffff, 0.08));
    cairo_fill(cr);
    roundedRectangle(cr, r.movedBy(0, -0.5).inset(-0.5, -0.5), 2);
    setColour(cr, rgb(0x000000));
    cairo_fill(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    setColour(cr, fill);
    cairo_fill(cr);
}

// Marks at given values of a continuous knob, with optional numbers.
struct Mark {
    // Knob position from 0 to 1, passed through dialAngle.
    double value;
    const char* text; // null: tick only
    bool major;
};

void dialScale(Canvas& canvas, Point c, const std::vector<Mark>& marks) {
    cairo_t* cr = canvas.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const Mark& m : marks) {
        const double a = dialAngle(m.value);
        const Point inner = polar(c, m.major ? kTickInner - 0.5 : kTickInner + 0.3, a);
        const Point outer = polar(c, m.major ? kTickOuter + 1 : kTickOuter, a);
        cairo_move_to(cr, inner.x, inner.y);
        cairo_line_to(cr, outer.x, outer.y);
        cairo_set_line_width(cr, m.major ? 1.2 : 0.8);
        setColour(cr, m.major ? kLegend.withAlpha(0.85) : kScale);
        cairo_stroke(cr);
        if (m.text)
            canvas.text(m.text, kScaleNumber, polar(c, kNumberRadius, a));
    }
}

// Adds an unnumbered minor tick at each i/(count-1) that no numbered mark already holds (within
// 1e-9); the fill-ins come after the numbered marks. With count 11 and marks at 0, 0.5 and 1,
// eight minor ticks are added at 0.1 to 0.4 and 0.6 to 0.9. Every call here passes a count of at
// least 5.
std::vector<Mark> evenTicks(int count, std::vector<Mark> numbered) {
    std::vector<Mark> marks = std::move(numbered);
    for (int i = 0; i < count; ++i) {
        const double v = static_cast<double>(i) / (count - 1);
        bool taken = false;
        for (const Mark& m : marks)
            taken = taken || std::abs(m.value - v) < 1e-9;
        if (!taken)
            marks.push_back({v, nullptr, false});
    }
    return marks;
}

std::vector<Mark> zeroToTen() {
    // Eleven positions; 0, 5 and 10 are numbered majors.
    return evenTicks(11, {{0, "0", true}, {0.5, "5", true}, {1, "10", true}});
}

// Envelope times follow seconds(p) = 10 p^(1 + ln 10).
std::vector<Mark> timeScale() {
    // Inverts the curve: p = (s / 10)^(1 / (1 + ln 10)), with an exponent of about 0.303. One
    // second lands at p ≈ 0.50, 0.1 s at ≈ 0.25 and 0.01 s at ≈ 0.12. The ends are written as 0
    // and 1 directly, since at(10) is 1.
    const auto at = [](double seconds) { return std::pow(seconds / 10, 1 / (1 + std::log(10.0))); };
    return {{0, "0", true},
            {at(0.01), ".01", true},
            {at(0.03), nullptr, false},
            {at(0.1), ".1", true},
            {at(0.3), nullptr, false},
            {at(1), "1", true},
            {at(3), nullptr, false},
            {1, "10", true}};
}

// One tick per semitone from -span to +span. Span 2 gives 5 ticks a quarter apart, and span 7
// gives 15 ticks, 1/14 apart.
std::vector<Mark> semitones(int span, std::vector<Mark> numbered) {
    return evenTicks(2 * span + 1, std::move(numbered));
}

Point centreOf(const UiView& view) {
    return view.frame.centre();
}

// The scale is centred on the control's frame. A null legend leaves the scale without a title.
void dial(Canvas& canvas, const UiLayout& layout, const char* tag, const char* legend,
          const std::vector<Mark>& marks) {
    const Point c = centreOf(layout.control(tag));
    dialScale(canvas, c, marks);
    if (legend)
        canvas.text(legend, kLabel, {c.x, c.y - kDialLabelRise});
}

// The title is centred over the control, 5.5 above the top of its frame.
void switchTitle(Canvas& canvas, const UiLayout& layout, const char* tag, const char* title) {
    const Rect r = layout.control(tag).frame;
    canvas.text(title, kLabel, {r.centre().x, r.y - 5.5});
}

// The two position legends above a switch's ends, and optionally a title between them.
void switchEnds(Canvas& canvas, const UiLayout& layout, const char* tag, const char* left,
                const char* right, double bitmapWidth, const char* title = nullptr) {
    // The ends are measured from bitmapWidth, not from the frame's width, so the legends follow
    // the edges of the drawn switch picture, 1 inside each edge.
    const Rect r = layout.control(tag).frame;
    canvas.text(left, kLabel, {r.x + 1, r.y - 5.5}, Align::Left);
    canvas.text(right, kLabel, {r.x + bitmapWidth - 1, r.y - 5.5}, Align::Right);
    if (title)
        canvas.text(title, kLabel, {r.x + bitmapWidth / 2, r.y - 5.5});
}

// A gradient band with a one-pixel accent line along its last row, y from 16 to 17.
void header(Canvas& canvas, const UiLayout& layout, double width) {
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, width, kHeaderHeight);
    fillVertical(cr, 0, kHeaderHeight, rgb(0x17181b), kHeader);
    cairo_rectangle(cr, 0, kHeaderHeight - 1, width, 1);
    setColour(cr, kAccent);
    cairo_fill(cr);

    // The product name and the logo lie under the two about hot spots.
    std::vector<Rect> hotSpots;
    // The code needs at least one such view. Only the first and last found are used: the one
    // further left takes the name and the other takes the logo. With a single view, both share its
    // rectangle.
    for (const UiView& view : layout.views())
        if (view.className == "CAnimationSplashScreen")
            hotSpots.push_back(view.frame);
    const Rect name = hotSpots.front().x < hotSpots.back().x ? hotSpots.front() : hotSpots.back();
    const Rect logo = hotSpots.front().x < hotSpots.back().x ? hotSpots.back() : hotSpots.front();
    canvas.text("TARSK", {Typeface::Title, 12.5, kLegend, 3.2}, {name.x + 3, name.centre().y - 0.5},
                Align::Left);
    drawLogo(canvas, logo.inset(2, 2.5), {kLegend, kAccent});
    // Centred on the full panel width, in the middle of the header.
    canvas.text("SIXTEEN-PART MULTI-TIMBRAL SYNTHESIZER", {Typeface::LabelLight, 6.5, kScale, 1.6},
                {width / 2, kHeaderHeight / 2 - 0.5});
}

void modulationSection(Canvas& canvas, const UiLayout& layout) {
    switchTitle(canvas, layout, "s.osc.modulation", "OSC MOD");
    dial(canvas, layout, "tune", "TUNE",
         semitones(2, {{0, "-2", true}, {0.5, "0", true}, {1, "+2", true}}));
    dial(canvas, layout, "glide", "GLIDE", zeroToTen());
    // The mix runs from oscillator 3 to noise: named at its two ends.
    const Point mix = centreOf(layout.control("modmix"));
    // The major ticks carry no numbers, because the two ends are named with words below.
    dialScale(canvas, mix,
              evenTicks(11, {{0, nullptr, true}, {0.5, nullptr, true}, {1, nullptr, true}}));
    canvas.text("MOD MIX", kLabel, {mix.x, mix.y - kDialLabelRise});
    // Longer than a number, so set further out to keep clear of the knob.
    canvas.text("OSC 3", kScaleNumber, polar(mix, kNumberRadius + 3.5, dialAngle(0)));
    canvas.text("NOISE", kScaleNumber, polar(mix, kNumberRadius + 3.5, dialAngle(1)));
    switchTitle(canvas, layout, "s.mono.poly", "MONO");
    switchTitle(canvas, layout, "s.osc3.control", "OSC 3 KEYB");
}

void oscillatorSection(Canvas& canvas, const UiLayout& layout) {
    cairo_t* cr = canvas.cr();
    constexpr std::array<const char*, kSelectorPositions> kFootages{"LO", "32", "16",
                                                                    "8",  "4",  "2"};
    constexpr std::array<WaveGlyph, kSelectorPositions> kWaves{
        WaveGlyph::Triangle, WaveGlyph::TriangleSaw, WaveGlyph::RisingSaw,
        WaveGlyph::Square,   WaveGlyph::WidePulse,   WaveGlyph::NarrowPulse};
    const std::array<const char*, 3> ranges{"range1", "range2", "range3"};
    const std::array<const char*, 3> waves{"wave1", "wave2", "wave3"};
    // For each oscillator, both selectors get a tick at each position's angle. The range knob gets
    // the footage text and the waveform knob gets a wave glyph.
    for (int osc = 0; osc < 3; ++osc) {
        const Point range = centreOf(layout.control(ranges[osc]));
        const Point wave = centreOf(layout.control(waves[osc]));
        for (int k = 0; k < kSelectorPositions; ++k) {
            const double a = selectorAngle(k);
            for (const Point c : {range, wave}) {
                const Point inner = polar(c, kSelectorTickInner, a);
                const Point outer = polar(c, kSelectorTickOuter, a);
                cairo_move_to(cr, inner.x, inner.y);
                cairo_line_to(cr, outer.x, outer.y);
                cairo_set_line_width(cr, 1.2);
                setColour(cr, kLegend.withAlpha(0.85));
                cairo_stroke(cr);
            }
            canvas.text(kFootages[k], kLabel, polar(range, kSelectorLegendRadius, a));
            // Oscillator 3 plays a falling sawtooth where the others play the blend.
            const WaveGlyph glyph = osc == 2 && k == 1 ? WaveGlyph::FallingSaw : kWaves[k];
            drawWaveGlyph(cr, glyph, polar(wave, kSelectorLegendRadius, a), 8, 5, kLegend);
        }
    }
    // Column titles sit on the section-title line, above the first oscillator's knobs.
    canvas.text("RANGE", kLabel, {centreOf(layout.control("range1")).x, kTitleY});
    canvas.text("WAVEFORM", kLabel, {centreOf(layout.control("wave1")).x, kTitleY});
    const double middle = centreOf(layout.control("osc2")).x;
    canvas.text("OSCILLATORS", kSectionTitle, {middle, kTitleY});
    // Placed in the column where rows 2 and 3 have their frequency dials, at the height of the
    // first row.
    canvas.text("OSCILLATOR 1", kLabel, {middle, centreOf(layout.control("range1")).y});
    // Plus or minus 7 semitones, 15 ticks; both dials share this one list.
    const std::vector<Mark> frequency =
        semitones(7, {{0, "-7", true}, {0.5, "0", true}, {1, "+7", true}});
    dial(canvas, layout, "osc2", "OSCILLATOR 2", frequency);
    dial(canvas, layout, "osc3", "OSCILLATOR 3", frequency);
}

// The scale is measured from the slider's frame. The groove sits at half the handle's visible
// height, 9 below the top, and reaches 3 beyond the handle centre's travel at each end. A faint
// light line under it makes it look cut in.
void sliderScale(Canvas& canvas, const Rect& slider, const char* title) {
    cairo_t* cr = canvas.cr();
    // The handle's centre travels between these two points.
    const double handleWidth = 13;
    // With x = 100 and width 113, the centre travels from 106.5 to 206.5.
    const double left = slider.x + handleWidth / 2;
    const double right = slider.right() - handleWidth / 2;
    const double y = slider.y + kHandleVisibleHeight / 2.0;
    roundedRectangle(cr, {left - 3, y - 1.5, right - left + 6, 3}, 1.5);
    setColour(cr, rgb(0x000000));
    cairo_fill(cr);
    cairo_move_to(cr, left - 2, y + 2);
    cairo_line_to(cr, right + 2, y + 2);
    setColour(cr, rgb(0xffffff, 0.08));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int i = 0; i <= 10; ++i) {
        // Ticks are rounded to whole pixels and then set to pixel centres. In the example above, i
        // = 3 gives round(136.5) + 0.5 = 137.5.
        const double x = std::round(left + (right - left) * i / 10) + 0.5;
        cairo_move_to(cr, x, slider.bottom() + 0.5);
        // Ticks 0, 5 and 10 reach 3 below the frame and the rest reach 2; the numbers sit 7.5
        // below it.
        cairo_line_to(cr, x, slider.bottom() + (i % 5 == 0 ? 3.5 : 2.5));
        setColour(cr, i % 5 == 0 ? kLegend.withAlpha(0.85) : kScale);
        cairo_stroke(cr);
        canvas.text(std::to_string(i), kScaleNumber, {x, slider.bottom() + 7.5});
    }
    // The title is left-aligned with the start of the groove, 5 above the slider.
    canvas.text(title, kLabel, {left - 3, slider.y - 5}, Align::Left);
}

void mixerSection(Canvas& canvas, const UiLayout& layout) {
    const std::array<std::pair<const char*, const char*>, 4> rows{{{"mix1", "OSCILLATOR 1"},
                                                                   {"mix2", "OSCILLATOR 2"},
                                                                   {"mix3", "OSCILLATOR 3"},
                                                                   {"noise", "NOISE"}}};
    for (const auto& [tag, title] : rows)
        sliderScale(canvas, layout.control(tag).frame, title);
    // Both switchEnds calls below measure their legends against this width.
    const double large = 52;
    switchEnds(canvas, layout, "s.2.or.4pole", "2", "4", large, "POLES");
    switchTitle(canvas, layout, "s.filter.modulation", "FILTER MOD");
    switchTitle(canvas, layout, "s.keyboard.1", "KEYBOARD CONTROL");
    // The row numbers are right-aligned 4 left of each keyboard switch, at its vertical centre.
    for (const auto& [tag, number] :
         {std::pair{"s.keyboard.1", "1"}, std::pair{"s.keyboard.2", "2"}}) {
        const Rect r = layout.control(tag).frame;
        canvas.text(number, kLabel, {r.x - 4, r.centre().y}, Align::Right);
    }
    switchEnds(canvas, layout, "s.noise.color", "WHITE", "PINK", large);
}

// A heading across a section with rules running out to its sides.
void subheading(Canvas& canvas, const char* text, double left, double right, double y) {
    const TextStyle style{Typeface::Title, 6.5, kAccent, 1.0};
    // Relies on canvas.text returning the drawn text's box. The rules stop 4 short of it on each
    // side, so they never touch the letters.
    const Rect box = canvas.text(text, style, {(left + right) / 2, y});
    cairo_t* cr = canvas.cr();
    cairo_set_line_width(cr, 1);
    setColour(cr, kAccent.withAlpha(0.45));
    cairo_move_to(cr, left, std::floor(y) + 0.5);
    cairo_line_to(cr, box.x - 4, std::floor(y) + 0.5);
    cairo_move_to(cr, box.right() + 4, std::floor(y) + 0.5);
    cairo_line_to(cr, right, std::floor(y) + 0.5);
    cairo_stroke(cr);
}

void filterSection(Canvas& canvas, const UiLayout& layout) {
    dial(canvas, layout, "cutoff", "CUTOFF", zeroToTen());
    dial(canvas, layout, "q", "EMPHASIS", zeroToTen());
    dial(canvas, layout, "filter.amount", "AMOUNT", zeroToTen());
    const std::array<std::array<const char*, 3>, 2> envelopes{
        {{"filter.attack", "filter.decay", "filter.sustain"},
         {"vca.attack", "vca.decay", "vca.sustain"}}};
    // The filter and amplifier envelope rows get the same legends and scales.
    for (const auto& row : envelopes) {
        dial(canvas, layout, row[0], "ATTACK", timeScale());
        dial(canvas, layout, row[1], "DECAY", timeScale());
        dial(canvas, layout, row[2], "SUSTAIN", zeroToTen());
    }
    // Headings halfway between one row's lowest numbers and the next row's legends.
    const Rect group = layout.groupOf("cutoff").frame;
    // sqrt(0.5) is the sine of 45 degrees, so upperBottom is 2.5 below a number set at 24.5 and 45
    // degrees under the horizontal. lowerTop is 2.5 above the next row's legend. With centres at y
    // = 60 and 130: 60 + 17.3 + 2.5 ≈ 79.8 and 130 - 34.5 = 95.5, so the heading sits at ≈ 87.7.
    const auto between = [&](const char* upper, const char* lower) {
        const double upperBottom =
            centreOf(layout.control(upper)).y + kNumberRadius * std::sqrt(0.5) + 2.5;
        const double lowerTop = centreOf(layout.control(lower)).y - kDialLabelRise - 2.5;
        return (upperBottom + lowerTop) / 2;
    };
    // Each heading's rules span the filter group, with 2 spare at each side.
    subheading(canvas, "FILTER ENVELOPE", group.x + 2, group.right() - 2,
               between("cutoff", "filter.attack"));
    subheading(canvas, "AMPLIFIER ENVELOPE", group.x + 2, group.right() - 2,
               between("filter.attack", "vca.attack"));
    const Rect release = layout.control("s.adsr.release").frame;
    // The legend is right-aligned 5 left of the switch, at its vertical centre.
    canvas.text("RELEASE", kLabel, {release.x - 5, release.centre().y}, Align::Right);
}

void bottomStrip(Canvas& canvas, const UiLayout& layout, Rect bounds) {
    cairo_t* cr = canvas.cr();
    // The strip fills from its engraved line down to the bottom of the panel, across its full
    // width.
    cairo_rectangle(cr, 0, kStripY, bounds.width, bounds.height - kStripY);
    fillVertical(cr, kStripY, bounds.height, kStripTop, kStripBottom);
    engraveHorizontal(cr, kStripY, 0, bounds.width);

    // MIDI activity: one LED per channel, numbered above the first row and below the second.
    const std::vector<const UiView*> leds = layout.withCustomName("led");
    // front() needs at least one view named "led". The union of all their frames becomes the
    // rectangle the window is sized from.
    Rect ledArea = leds.front()->frame;
    for (const UiView* led : leds)
        ledArea = ledArea.unionWith(led->frame);
    window(cr, ledArea.inset(-3, -3), rgb(0x08080a));
    for (std::size_t i = 0; i < leds.size(); ++i) {
        const Rect r = leds[i]->frame;
        // An LED whose top lies above the centre of the whole area counts as first row and is
        // numbered above; any other is numbered below. Numbers count from 1 in the order
        // withCustomName returns the LEDs.
        const bool firstRow = r.y < ledArea.centre().y;
        canvas.text(std::to_string(i + 1), kScaleNumber,
                    {r.centre().x, firstRow ? r.y - 5.5 : r.bottom() + 5.5});
    }
    // Centred between x = 0 and the left edge of the LED window.
    canvas.text("MIDI", kLabel, {(ledArea.x - 3) / 2, ledArea.centre().y});

    const std::array<std::pair<const char*, const char*>, 4> displays{
        {{"global.current.channel", "CHANNEL"},
         {"channel.output", "OUTPUT"},
         {"channel.program", "PROGRAM"},
         {"global.max.voices", "VOICES"}}};
    for (const auto& [tag, title] : displays) {
        const Rect r = layout.control(tag).frame;
        // Each display gets a recessed window 2 larger than its frame on every side. The window is
        // filled with the same colour as the digit pictures.
        window(cr, r.inset(-2, -2), digitWindowColour());
        canvas.text(title, kStripLabel, {r.centre().x, kStripLabelY});
    }
    // The program steps by ten on the left pair of buttons and by one on the right pair.
    for (const auto& [tag, legend] :
         {std::pair{"ui.program.ten.up", "10"}, std::pair{"ui.program.up", "1"}}) {
        const Rect r = layout.control(tag).frame;
        canvas.text(legend, kScaleNumber, {r.centre().x, r.y - 4.5});
    }
    for (const auto& [tag, title] :
         {std::pair{"global.copy", "COPY"}, std::pair{"global.paste", "PASTE"},
          std::pair{"global.compare", "COMPARE"}}) {
        const Rect r = layout.control(tag).frame;
        canvas.text(title, kStripLabel, {r.centre().x, kStripLabelY});
    }
    // The channel knobs are drawn by the toolkit as a dot only: the panel carries their bodies.
    const std::array<std::pair<const char*, const char*>, 5> knobs{
        {{"filter.velocity", "FILTER VEL"},
         {"vca.velocity", "AMP VEL"},
         {"spread", "SPREAD"},
         {"channel.volume", "VOLUME"},
         {"channel.pan", "PAN"}}};
    for (const auto& [tag, title] : knobs) {
        const Point c = centreOf(layout.control(tag));
        drawKnob(cr, c, 0, {14.5, 0.42, false, 0});
        // Eleven ticks with no numbers; positions 0, 5 and 10 are longer (16.3 to 18.8 against
        // 16.8 to 18.2) and wider.
        for (int i = 0; i <= 10; ++i) {
            const double a = dialAngle(i / 10.0);
            const bool major = i % 5 == 0;
            const Point inner = polar(c, major ? 16.3 : 16.8, a);
            const Point outer = polar(c, major ? 18.8 : 18.2, a);
            cairo_move_to(cr, inner.x, inner.y);
            cairo_line_to(cr, outer.x, outer.y);
            cairo_set_line_width(cr, major ? 1.2 : 0.8);
            setColour(cr, major ? kLegend.withAlpha(0.85) : kScale);
            cairo_stroke(cr);
        }
        // The title sits on the strip's shared label line, not relative to the knob.
        canvas.text(title, kStripLabel, {c.x, kStripLabelY});
    }
    // The screws are set 7 in from the two bottom corners.
    for (const Point p : {Point{7, bounds.height - 7}, Point{bounds.width - 7, bounds.height - 7}})
        screw(cr, p);
}

} // namespace

Bitmap drawTarskPanel(const UiLayout& layout, const FontBook& fonts, const std::string& file) {
    const Rect bounds = layout.bounds();
    Image image(static_cast<int>(bounds.width), static_cast<int>(bounds.height), false);
    {
        // The base gradient is drawn with its own Canvas in an inner scope. That Canvas is gone
        // before brushMetal changes the pixels directly, and everything drawn later lies over the
        // texture.
        Canvas base(image, fonts);
        cairo_rectangle(base.cr(), 0, 0, bounds.width, bounds.height);
        fillVertical(base.cr(), 0, bounds.height, kPanelTop, kPanelBottom);
    }
    // The texture covers only the area between the header and the bottom strip; those bands get
    // their own fills afterwards.
    brushMetal(image, {0, kHeaderHeight, bounds.width, kStripY - kHeaderHeight}, 0.035, 0.05, 7);
    Canvas canvas(image, fonts);
    cairo_t* cr = canvas.cr();
    header(canvas, layout, bounds.width);

    // Sections, divided halfway between neighbouring groups.
    const std::array<const char*, 4> firstTags{"s.osc.modulation", "range1", "mix1", "cutoff"};
    std::array<Rect, 4> groups;
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i] = layout.groupOf(firstTags[i]).frame;
    // Three dividers for four groups. Each one sits midway between one group's right edge and the
    // next group's left edge.
    for (std::size_t i = 0; i + 1 < groups.size(); ++i)
        engraveVertical(cr, (groups[i].right() + groups[i + 1].x) / 2, kHeaderHeight + 4,
                        kStripY - 4);
    // The oscillator title is drawn by oscillatorSection, centred on the osc2 dial.
    canvas.text("MODULATION", kSectionTitle, {groups[0].centre().x, kTitleY});
    canvas.text("MIXER", kSectionTitle, {groups[2].centre().x, kTitleY});
    canvas.text("FILTER", kSectionTitle, {groups[3].centre().x, kTitleY});
    modulationSection(canvas, layout);
    oscillatorSection(canvas, layout);
    mixerSection(canvas, layout);
    filterSection(canvas, layout);
    bottomStrip(canvas, layout, bounds);

    // The upper screws sit at y = 24, 7 in from each side.
    for (const Point p : {Point{7, 24}, Point{bounds.width - 7, 24}})
        screw(cr, p);
    // The labels collected by this canvas are returned together with the image.
    return {"background", file, FileKind::Png, 1, 1, std::move(image), canvas.labels()};
}

} // namespace Artwork
