// Where the printed legends went: inside the pictures, clear of each other and of the controls
// drawn over them, and beside the control each one names.
#include "tests/artwork/DrawnArtwork.h"

#include "bass-layout/OstrelsxLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace ArtworkTest {
namespace {

using Artwork::Bitmap;
using Artwork::Label;
using Artwork::Rect;

// For each axis, the gap is the larger of the two one-sided gaps, or 0 where the rectangles
// overlap on that axis. The result is the straight-line gap: with a's right and bottom at 10 and b
// starting at (13, 14), dx is 3, dy is 4 and the distance is 5.
double distance(const Rect& a, const Rect& b) {
    const double dx = std::max({0.0, a.x - b.right(), b.x - a.right()});
    const double dy = std::max({0.0, a.y - b.bottom(), b.y - a.bottom()});
    return std::hypot(dx, dy);
}

TEST(LabelPlacement, EveryLabelLiesInsideItsPicture) {
    const DrawnArtwork& art = drawnArtwork();
    // Both editors' pictures are checked the same way.
    for (const auto* set : {&art.tarsk, &art.ostrel})
        for (const Bitmap& b : *set) {
            // The picture's own bounds at the origin. A label box must lie inside them in full.
            const Rect picture{0, 0, static_cast<double>(b.image.width()),
                               static_cast<double>(b.image.height())};
            for (const Label& label : b.labels)
                EXPECT_TRUE(label.box.inside(picture)) << b.name << ": " << label.text;
        }
}

TEST(LabelPlacement, LabelsDoNotOverlap) {
    const DrawnArtwork& art = drawnArtwork();
    // Each unordered pair of labels in a picture is tested once, since j starts after i.
    for (const auto* set : {&art.tarsk, &art.ostrel})
        for (const Bitmap& b : *set)
            for (std::size_t i = 0; i < b.labels.size(); ++i)
                for (std::size_t j = i + 1; j < b.labels.size(); ++j)
                    EXPECT_FALSE(b.labels[i].box.overlaps(b.labels[j].box))
                        << b.name << ": " << b.labels[i].text << " / " << b.labels[j].text;
}

// What a control covers when it is drawn: knobs are round, most others fill their rectangle,
// and some draw nothing at all.
bool covers(const Artwork::UiView& view, const Rect& box) {
    const Rect& f = view.frame;
    // A knob counts as round. The clamp finds the point of the box nearest the knob's centre, and
    // the knob covers the box when that point lies inside the radius. With centre (20, 20), radius
    // 19 and a box from x 35 spanning y 20, the nearest point is (35, 20), 15 away, so it covers.
    if (view.className == "CAnimKnob" || view.className == "CKnob") {
        const double radius = std::min(f.width, f.height) / 2;
        const Artwork::Point c = f.centre();
        const double nx = std::clamp(c.x, box.x, box.right());
        const double ny = std::clamp(c.y, box.y, box.bottom());
        return std::hypot(nx - c.x, ny - c.y) < radius;
    }
    // These classes are treated as drawing nothing, so they never cover a label however they
    // overlap it.
    const bool drawsNothing = view.className == "CViewContainer" ||
                              view.className == "CAnimationSplashScreen" ||
                              view.className == "COptionMenu";
    return !drawsNothing && f.overlaps(box);
}

TEST(LabelPlacement, NoSynthesizerLegendIsHiddenUnderAControl) {
    const DrawnArtwork& art = drawnArtwork();
    // Every legend on the synthesizer's panel is tested against every view of the layout,
    // containers included.
    for (const Label& label : art.bitmap("background").labels)
        for (const Artwork::UiView& view : art.layout.views())
            EXPECT_FALSE(covers(view, label.box))
                << label.text << " lies under " << view.className << " " << view.controlTag;
}

// Among labels with exactly this text, returns the one whose box is nearest the rectangle; on a
// tie the earlier label stays. Returns null when no label has the text.
const Label* nearestLabel(const Bitmap& picture, const std::string& text, const Rect& to) {
    const Label* nearest = nullptr;
    for (const Label& label : picture.labels)
        if (label.text == text &&
            (!nearest || distance(label.box, to) < distance(nearest->box, to)))
            nearest = &label;
    return nearest;
}

TEST(LabelPlacement, SynthesizerLegendsSitBesideTheirControls) {
    const DrawnArtwork& art = drawnArtwork();
    const Bitmap& panel = art.bitmap("background");
    // Pairs of legend text and control tag. WHITE and PINK both name the noise colour switch, so
    // both must sit beside it.
    const std::pair<const char*, const char*> cases[] = {
        {"TUNE", "tune"},
        {"GLIDE", "glide"},
        {"MOD MIX", "modmix"},
        {"OSC MOD", "s.osc.modulation"},
        {"MONO", "s.mono.poly"},
        {"OSCILLATOR 2", "osc2"},
        {"OSCILLATOR 3", "osc3"},
        {"OSCILLATOR 1", "mix1"},
        {"NOISE", "noise"},
        {"POLES", "s.2.or.4pole"},
        {"FILTER MOD", "s.filter.modulation"},
        {"KEYBOARD CONTROL", "s.keyboard.1"},
        {"WHITE", "s.noise.color"},
        {"PINK", "s.noise.color"},
        {"CUTOFF", "cutoff"},
        {"EMPHASIS", "q"},
        {"AMOUNT", "filter.amount"},
        {"ATTACK", "filter.attack"},
        {"DECAY", "vca.decay"},
        {"SUSTAIN", "vca.sustain"},
        {"RELEASE", "s.adsr.release"},
        {"CHANNEL", "global.current.channel"},
        {"OUTPUT", "channel.output"},
        {"PROGRAM", "channel.program"},
        {"VOICES", "global.max.voices"},
        {"COPY", "global.copy"},
        {"PASTE", "global.paste"},
        {"COMPARE", "global.compare"},
        {"FILTER VEL", "filter.velocity"},
        {"AMP VEL", "vca.velocity"},
        {"SPREAD", "spread"},
        {"VOLUME", "channel.volume"},
        {"PAN", "channel.pan"},
    };
    for (const auto& [text, tag] : cases) {
        // control() throws for a tag the layout lacks, which fails the test at that case.
        const Rect control = art.layout.control(tag).frame;
        const Label* label = nearestLabel(panel, text, control);
        // ASSERT rather than EXPECT, because the next line reads through the pointer.
        ASSERT_NE(label, nullptr) << text;
        // A gap under 16 pixels counts as beside the control. Touching or overlapping boxes
        // measure 0.
        EXPECT_LT(distance(label->box, control), 16) << text << " is far from " << tag;
    }
}

TEST(LabelPlacement, EachMidiLedCarriesItsChannelNumber) {
    const DrawnArtwork& art = drawnArtwork();
    const Bitmap& panel = art.bitmap("background");
    // The i-th view named "led" is taken to be channel i + 1, so the layout's order decides which
    // number each LED must carry.
    const auto leds = art.layout.withCustomName("led");
    ASSERT_EQ(leds.size(), 16u);
    for (std::size_t i = 0; i < leds.size(); ++i) {
        const Label* number = nearestLabel(panel, std::to_string(i + 1), leds[i]->frame);
        ASSERT_NE(number, nullptr) << i + 1;
        // Nearer to its own LED than to any other.
        for (std::size_t j = 0; j < leds.size(); ++j) {
            if (j != i) {
                EXPECT_LT(distance(number->box, leds[i]->frame),
                          distance(number->box, leds[j]->frame))
                    << "number " << i + 1 << " is closer to LED " << j + 1;
            }
        }
    }
}

TEST(LabelPlacement, ProductNameAndLogoLieUnderTheAboutHotSpots) {
    const DrawnArtwork& art = drawnArtwork();
    std::vector<Rect> hotSpots;
    // Only the splash-screen views are the about hot spots, and there must be exactly two.
    for (const Artwork::UiView& view : art.layout.views())
        if (view.className == "CAnimationSplashScreen")
            hotSpots.push_back(view.frame);
    ASSERT_EQ(hotSpots.size(), 2u);
    // Sorted left to right: "TARSK" must lie in the left spot and "HALVERN" in the right.
    std::sort(hotSpots.begin(), hotSpots.end(),
              [](const Rect& a, const Rect& b) { return a.x < b.x; });
    const Bitmap& panel = art.bitmap("background");
    // Both lookups are asserted non-null before the lines below read through them.
    ASSERT_NE(nearestLabel(panel, "TARSK", hotSpots[0]), nullptr);
    ASSERT_NE(nearestLabel(panel, "HALVERN", hotSpots[1]), nullptr);
    EXPECT_TRUE(nearestLabel(panel, "TARSK", hotSpots[0])->box.inside(hotSpots[0]));
    EXPECT_TRUE(nearestLabel(panel, "HALVERN", hotSpots[1])->box.inside(hotSpots[1]));
}

// Scans the table until a row matches both tag and kind. A row with a negative tag ends the scan,
// and that row is returned when nothing matched.
const Ostrelsx::BassControlRow& bassRow(std::int32_t tag, std::int32_t kind) {
    const Ostrelsx::BassControlRow* row = Ostrelsx::bassControlTable;
    while (row->tag >= 0 && !(row->tag == tag && row->kind == kind))
        ++row;
    return *row;
}

// Position from the table row, size from the display constants shared by all displays.
Rect displayBox(std::int32_t tag) {
    const auto& row = bassRow(tag, Ostrelsx::ControlKind::kDisplay);
    return {static_cast<double>(row.x), static_cast<double>(row.y), Ostrelsx::kDisplayWidth,
            Ostrelsx::kDisplayHeight};
}

TEST(LabelPlacement, BassNamesStandAboveBlueDisplayBoxes) {
    const DrawnArtwork& art = drawnArtwork();
    const Bitmap& bass = art.bitmap("backgroundBitmap");
    const std::pair<const char*, std::int32_t> cases[] = {
        {"Release", Ostrelsx::Parameter::kRelease},
        {"Shape", Ostrelsx::Parameter::kShape},
        {"Damper", Ostrelsx::Parameter::kDamper},
        {"Volume", Ostrelsx::Parameter::kVolume}};
    for (const auto& [name, tag] : cases) {
        const Rect box = displayBox(tag);
        const Label* label = nearestLabel(bass, name, box);
        ASSERT_NE(label, nullptr) << name;
        // The name is centred on the box within 1.5 pixels, with its bottom on or above the box's
        // top edge and less than 6 pixels above it.
        EXPECT_NEAR(label->box.centre().x, box.centre().x, 1.5) << name;
        EXPECT_LE(label->box.bottom(), box.y) << name;
        EXPECT_GT(label->box.bottom(), box.y - 6) << name;
        // Light blue, so the display's dark text reads.
        double r = 0, g = 0, b = 0;
        // Sums each channel over the display box so the averages below describe its colour.
        for (int y = static_cast<int>(box.y); y < box.bottom(); ++y)
            for (int x = static_cast<int>(box.x); x < box.right(); ++x) {
                r += bass.image.pixel(x, y).r;
                g += bass.image.pixel(x, y).g;
                b += bass.image.pixel(x, y).b;
            }
        const double count = box.width * box.height;
        // On average blue exceeds red by more than 40, and the mean colour's luminance is above
        // 150, so the box reads as light blue.
        EXPECT_GT(b / count, r / count + 40) << name;
        EXPECT_GT(
            luminance({static_cast<std::uint8_t>(r / count), static_cast<std::uint8_t>(g / count),
                       static_cast<std::uint8_t>(b / count), 255}),
            150)
            << name;
    }
}

TEST(LabelPlacement, BassKnobSeatsAreDarkUnderTheLightHandleDot) {
    const DrawnArtwork& art = drawnArtwork();
    const Artwork::Image& bass = art.bitmap("backgroundBitmap").image;
    const Artwork::Image& dot = art.bitmap("knobHandleBitmap").image;
    // Brightness of the handle dot at its central pixel, the reference the seat must stay far
    // below.
    const double dotLight = luminance(dot.pixel(dot.width() / 2, dot.height() / 2));
    for (const std::int32_t tag : {0, 3, 4, 5}) {
        const auto& row = bassRow(tag, Ostrelsx::ControlKind::kKnob);
        // c is the knob's centre within its square. The dot travels on a circle inset from the
        // edge by the value inset.
        const double c = Ostrelsx::kKnobSize / 2.0;
        const double track = c - Ostrelsx::kKnobValueInset;
        // Along the dot's whole track the seat stays much darker than the dot.
        for (int step = 0; step < 12; ++step) {
            // Twelve samples from 0.75 pi (135 degrees) to 2.25 pi (405, that is 45 degrees), the
            // same 270-degree sweep the knob turns through.
            const double a = 0.75 * 3.14159265 + 1.5 * 3.14159265 * step / 11;
            const int x = static_cast<int>(row.x + c + std::cos(a) * track);
            const int y = static_cast<int>(row.y + c + std::sin(a) * track);
            // The seat must be more than 120 darker than the dot at each sample.
            EXPECT_LT(luminance(bass.pixel(x, y)), dotLight - 120) << "knob " << tag;
        }
    }
}

TEST(LabelPlacement, BassNameRandomAndLogoAreWhereTheTableSaysAndOnThePicture) {
    const DrawnArtwork& art = drawnArtwork();
    const Bitmap& bass = art.bitmap("backgroundBitmap");
    const auto& about = bassRow(Ostrelsx::kAboutTag, Ostrelsx::ControlKind::kAboutArea);
    const Rect aboutArea{static_cast<double>(about.x), static_cast<double>(about.y),
                         Ostrelsx::kAboutWidth, Ostrelsx::kAboutHeight};
    const Label* name = nearestLabel(bass, "Ostrel", aboutArea);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->box.inside(aboutArea));
    const auto& random = bassRow(Ostrelsx::kRandomTag, Ostrelsx::ControlKind::kRandomSwitch);
    // The switch bitmap stacks two frames, so one button is half its height.
    const Rect button{static_cast<double>(random.x), static_cast<double>(random.y),
                      static_cast<double>(Ostrelsx::kSwitchBitmap.width),
                      Ostrelsx::kSwitchBitmap.height / 2.0};
    const Label* label = nearestLabel(bass, "Random", button);
    ASSERT_NE(label, nullptr);
    EXPECT_LT(distance(label->box, button), 14);
    // Searching from a 1-by-1 rectangle at the top-left corner picks the "HALVERN" label nearest
    // that corner. If even that one lies in the lower-right quarter, every such label does.
    const Label* logo = nearestLabel(bass, "HALVERN", {0, 0, 1, 1});
    ASSERT_NE(logo, nullptr);
    EXPECT_GT(logo->box.x, bass.image.width() / 2.0);
    EXPECT_GT(logo->box.y, bass.image.height() / 2.0);
}

} // namespace
} // namespace ArtworkTest
