// How the multi-frame pictures behave frame by frame: knobs turn the way their scales read,
// switches and buttons show their states, and no frame leaves traces of another.
#include "tests/artwork/DrawnArtwork.h"

#include "bass-layout/OstrelsxLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ArtworkTest {
namespace {

using Artwork::Bitmap;
using Artwork::Image;
using Artwork::Rgba8;

// Used only by degrees() below, which turns atan2 results into the degree angles compared in these
// tests.
constexpr double kPi = 3.14159265358979323846;

double degrees(double radians) {
    return radians * 180 / kPi;
}

// The smallest difference between two angles in degrees.
double angleBetween(double a, double b) {
    // fmod folds the raw difference into 0..360, and min picks the shorter way round the circle:
    // for a = 350 and b = 10, d is 340 and the result is 20.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

// The screen angle (degrees, clockwise from the right) of the light pointer of the knob in a
// frame: the mean direction of near-white pixels in a ring around the centre.
double pointerAngle(const Image& strip, int frameTop, int size, double inner, double outer) {
    // The frame is a size-by-size square whose centre is c. Each pixel is measured from its own
    // middle (x + 0.5), so for size 38 the centre is 19 and pixel 18 lies 0.5 to its left.
    const double c = size / 2.0;
    double sx = 0;
    double sy = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - c;
            const double dy = y + 0.5 - c;
            const double r = std::hypot(dx, dy);
            const Rgba8 p = strip.pixel(x, frameTop + y);
            // Only opaque, bright pixels inside the ring between the inner and outer radius count.
            // This keeps the rim, the shadow and the dark body of the knob out of the sum.
            if (r < inner || r > outer || p.a < 200 || luminance(p) < 200)
                continue;
            // Unit vectors are summed, not raw offsets, so each counted pixel pulls with the same
            // weight whatever its radius. The sum then points along the pointer's mean direction.
            sx += dx / r;
            sy += dy / r;
        }
    // y grows downwards, so a positive atan2 angle turns clockwise on screen. Adding 360 before
    // fmod maps atan2's -180..180 onto 0..360, so -90 becomes 270.
    return std::fmod(degrees(std::atan2(sy, sx)) + 360, 360);
}

TEST(FilmStrip, KnobTurnsClockwiseOverThreeQuartersOfACircle) {
    // The strip stacks its frames vertically, each 38 pixels tall, so frame n starts at row n *
    // 38.
    const Decoded file = embeddedTarsk("knob");
    ASSERT_TRUE(file.image);
    const Image& strip = *file.image;
    // The knob's description: its sweep starts at 135 degrees and runs 270 degrees.
    for (int frame = 0; frame < 30; ++frame) {
        // The 30 frames spread the 270-degree sweep over 29 steps. Frame 0 expects 135, frame 29
        // expects 405 folded to 45, and frame 14 expects about 265.3.
        const double expected = std::fmod(135 + 270.0 * frame / 29, 360);
        EXPECT_LT(angleBetween(pointerAngle(strip, frame * 38, 38, 11.5, 14.5), expected), 5)
            << "frame " << frame;
    }
}

TEST(FilmStrip, SelectorPointsAtTheLegendPrintedForEachPosition) {
    const DrawnArtwork& art = drawnArtwork();
    const Decoded file = embeddedTarsk("knob_range_waveform");
    ASSERT_TRUE(file.image);
    const Image& strip = *file.image;
    // Positions are indexed into this list in frame order, so frame 0 must point at "LO" and frame
    // 5 at "2".
    const char* footages[] = {"LO", "32", "16", "8", "4", "2"};
    const Bitmap& panel = art.bitmap("background");
    // The three range knobs share one strip. Each is checked against the legends printed around
    // its own centre on the panel.
    for (const char* tag : {"range1", "range2", "range3"}) {
        const Artwork::Point c = art.layout.control(tag).frame.centre();
        for (int position = 0; position < 6; ++position) {
            // The legend of this position closest to the knob.
            double nearest = 1e9;
            double legendAngle = 0;
            for (const Artwork::Label& label : panel.labels) {
                const Artwork::Point at = label.box.centre();
                const double distance = std::hypot(at.x - c.x, at.y - c.y);
                if (label.text == footages[position] && distance < nearest) {
                    nearest = distance;
                    // Measured from the knob's centre in the same clockwise-from-right convention
                    // as pointerAngle, so the two angles compare directly.
                    legendAngle = std::fmod(degrees(std::atan2(at.y - c.y, at.x - c.x)) + 360, 360);
                }
            }
            ASSERT_LT(nearest, 45) << tag << " has no legend " << footages[position];
            // Selector frames are 52 pixels tall. Their pointer is looked for between radii 15 and
            // 19.5, and it may miss the legend by up to 8 degrees.
            EXPECT_LT(angleBetween(pointerAngle(strip, position * 52, 52, 15, 19.5), legendAngle),
                      8)
                << tag << " position " << position;
        }
    }
}

// Frames that shared no outline would leave edges behind wherever a control is redrawn
// without its background.
TEST(FilmStrip, AllFramesOfAPictureCoverTheSamePixels) {
    // Each entry names a picture and how many equal-height frames are stacked in it.
    const struct {
        const char* name;
        int frames;
    } cases[] = {{"knob", 30},
                 {"knob_range_waveform", 6},
                 {"left_right_switch_small", 2},
                 {"left_right_switch_large", 2},
                 {"led", 2}};
    for (const auto& c : cases) {
        const Image& image = drawnArtwork().bitmap(c.name).image;
        // Integer division. A height that is not a multiple of the frame count leaves its last
        // rows out of every comparison.
        const int frameHeight = image.height() / c.frames;
        int differing = 0;
        // Every later frame is compared with frame 0 on alpha only. Colours may change between
        // frames, but the covered pixels may not.
        for (int frame = 1; frame < c.frames; ++frame)
            for (int y = 0; y < frameHeight; ++y)
                for (int x = 0; x < image.width(); ++x)
                    differing += image.pixel(x, y).a != image.pixel(x, frame * frameHeight + y).a;
        EXPECT_EQ(differing, 0) << c.name;
    }
}

// Bright, opaque and not warm: red may exceed blue by at most 29, which separates the metal lever
// from the accent colour below.
bool isAluminium(Rgba8 p) {
    return p.a > 200 && luminance(p) > 170 && p.r - p.b < 30;
}
// Opaque with strong red, moderate green and little blue: the lit accent of a switch that is on.
bool isAccent(Rgba8 p) {
    return p.a > 200 && p.r > 200 && p.g < 160 && p.b < 120;
}

TEST(FilmStrip, SwitchShowsLeverLeftWhenOffAndRightWithALightWhenOn) {
    for (const char* name : {"left_right_switch_small", "left_right_switch_large"}) {
        const Image& image = drawnArtwork().bitmap(name).image;
        // Two frames: the top half shows the switch off, the bottom half on.
        const int half = image.height() / 2;
        for (int on = 0; on < 2; ++on) {
            double leverX = 0;
            int lever = 0;
            int lit = 0;
            for (int y = 0; y < half; ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const Rgba8 p = image.pixel(x, on * half + y);
                    if (isAluminium(p)) {
                        // The x positions of lever pixels are summed so that leverX / lever below
                        // gives the lever's mean column.
                        leverX += x;
                        ++lever;
                    }
                    // A bool adds 0 or 1, so lit counts accent pixels.
                    lit += isAccent(p);
                }
            // Guards the divisions below against a frame with no lever pixels.
            ASSERT_GT(lever, 0) << name;
            if (on) {
                // When on, the lever's mean column lies right of the middle and more than ten
                // accent pixels light up. When off, it lies left and no accent pixel is lit.
                EXPECT_GT(leverX / lever, image.width() / 2.0) << name;
                EXPECT_GT(lit, 10) << name;
            } else {
                EXPECT_LT(leverX / lever, image.width() / 2.0) << name;
                EXPECT_EQ(lit, 0) << name;
            }
        }
    }
}

// Each pixel's luminance is scaled by its alpha, so transparent pixels count as black. The sum is
// divided by all pixels in the band: luminance 200 at alpha 128 adds about 100.4.
double meanLuminance(const Image& image, int top, int height) {
    double sum = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += luminance(image.pixel(x, y)) * image.pixel(x, y).a / 255.0;
    return sum / (image.width() * height);
}

TEST(FilmStrip, LedIsLitAboveAndDarkBelow) {
    const Image& led = drawnArtwork().bitmap("led").image;
    // The LED's two frames are 11 rows each. Rows 0..10 hold the lit frame and 11..21 the dark
    // one, which must be over 40 darker on average.
    EXPECT_GT(meanLuminance(led, 0, 11), meanLuminance(led, 11, 11) + 40);
}

TEST(FilmStrip, ButtonsLookPressedInTheirSecondFrame) {
    for (const char* name : {"button_up", "button_down", "push_button"}) {
        const Image& image = drawnArtwork().bitmap(name).image;
        // Half the height is both the frame's height and the first row of the pressed frame, which
        // must be more than 5 darker.
        const int frame = image.height() / 2;
        EXPECT_LT(meanLuminance(image, frame, frame), meanLuminance(image, 0, frame) - 5) << name;
    }
}

TEST(FilmStrip, DigitsRunFromZeroToNine) {
    const Decoded file = embeddedTarsk("digits");
    ASSERT_TRUE(file.image);
    const Image& digits = *file.image;
    int litPixels[10] = {};
    // The digits lie side by side in cells 10 wide and 20 tall, digit n starting at column n * 10.
    for (int digit = 0; digit < 10; ++digit)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x)
                litPixels[digit] += luminance(digits.pixel(digit * 10 + x, y)) > 100;
    // Eight lights every segment, one the fewest; seven lights fewer than four.
    for (int digit = 0; digit < 10; ++digit) {
        // Each digit is skipped against itself because the comparisons are strict.
        if (digit != 8) {
            EXPECT_LT(litPixels[digit], litPixels[8]) << digit;
        }
        if (digit != 1) {
            EXPECT_GT(litPixels[digit], litPixels[1]) << digit;
        }
    }
    EXPECT_LT(litPixels[7], litPixels[4]);
}

TEST(FilmStrip, RandomSwitchFramesBlendIntoTheBassPicture) {
    const Image& background = drawnArtwork().bitmap("backgroundBitmap").image;
    const Image& button = drawnArtwork().bitmap("switchBitmap").image;
    // Walks the layout table to the first row with the random tag; that row gives where the button
    // sits on the bass picture.
    const Ostrelsx::BassControlRow* row = Ostrelsx::bassControlTable;
    while (row->tag != Ostrelsx::kRandomTag)
        ++row;
    // The button picture holds two frames, released above and pressed below, each frame rows tall.
    const int frame = button.height() / 2;
    int differing = 0;
    // In both frames, each of the four corner pixels must equal the background pixel under it, so
    // the button's edges vanish into the picture.
    for (int pressed = 0; pressed < 2; ++pressed)
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{button.width() - 1, 0}, std::pair{0, frame - 1},
              std::pair{button.width() - 1, frame - 1}})
            EXPECT_EQ(button.pixel(x, pressed * frame + y),
                      background.pixel(row->x + x, row->y + y));
    // Counts pixels that differ between the two frames. More than 20 means pressing visibly
    // changes the button.
    for (int y = 0; y < frame; ++y)
        for (int x = 0; x < button.width(); ++x)
            differing += !(button.pixel(x, y) == button.pixel(x, frame + y));
    EXPECT_GT(differing, 20);
}

TEST(FilmStrip, HandlePicturesAreSeeThroughAroundTheirShapes) {
    // A third of the way down the middle column must be fully opaque, and all four corners fully
    // transparent.
    for (const char* name : {"pickupBitmap", "pickBitmap", "knobHandleBitmap"}) {
        const Image& image = drawnArtwork().bitmap(name).image;
        const int w = image.width();
        const int h = image.height();
        EXPECT_EQ(image.pixel(w / 2, h / 3).a, 255) << name;
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
            EXPECT_EQ(image.pixel(x, y).a, 0) << name << " at " << x << ", " << y;
    }
    // The slider's view is shorter than its handle: the rows below it must stay clear.
    const Image& handle = drawnArtwork().bitmap("slider_handle").image;
    // The handle may be taller than mix1's view. From the view's height down, every row must be
    // fully transparent; the cast drops the fraction, so 30.7 starts at row 30.
    const double viewHeight = drawnArtwork().layout.control("mix1").frame.height;
    for (int y = static_cast<int>(viewHeight); y < handle.height(); ++y)
        for (int x = 0; x < handle.width(); ++x)
            EXPECT_EQ(handle.pixel(x, y).a, 0) << x << ", " << y;
}

} // namespace
} // namespace ArtworkTest
