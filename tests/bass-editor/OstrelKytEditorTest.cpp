// Ostrel's editor in kyt's window on a private Xvfb, played as a musician plays it: the
// screenshot shows the pickup and the knob dots where the values put them, and a drag, typed
// text and Random all reach the host.
// GoogleTest (through KytEditorSession.h) before Xlib, whose macros (None, Bool) would break it.
#include "tests/kyt/KytEditorSession.h"

#include "bass/engine/BassFactoryPrograms.h"
#include "bass/engine/BassParameterNumber.h"
#include "tests/bass-editor/WindowPixels.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <map>

namespace kyttest {
namespace {

using basspicture::Rgb;
namespace Parameter = BassParameterNumber;

constexpr const char* kTitle = "Ostrel";

struct Knob {
    std::int32_t tag;
    int left, top;
};
// The knobs of the control table.
constexpr Knob kKnobs[] = {{Parameter::kShape, 79, 206},
                           {Parameter::kVolume, 179, 209},
                           {Parameter::kDamper, 129, 220},
                           {Parameter::kRelease, 37, 180}};

// What a picture shows against the values it should show.
void expectShapesOf(const basspicture::PixelReader& pixel,
                    const std::map<std::int32_t, float>& values) {
    const std::optional<double> pickup = basspicture::pickupCentre(pixel);
    ASSERT_TRUE(pickup.has_value()) << "no pickup";
    EXPECT_NEAR(*pickup, basspicture::expectedPickupCentre(values.at(Parameter::kPickUp)), 3);
    for (const Knob& knob : kKnobs) {
        const std::optional<double> angle = basspicture::knobDotAngle(pixel, knob.left, knob.top);
        ASSERT_TRUE(angle.has_value()) << "no dot on knob " << knob.tag;
        EXPECT_LE(
            basspicture::angleBetween(*angle, basspicture::expectedKnobAngle(values.at(knob.tag))),
            15)
            << "knob " << knob.tag << " at " << *angle;
    }
}

class OstrelEditorSession : public KytEditorSession {
protected:
    // The last value --watch printed for each parameter.
    static std::map<std::int32_t, float> lastChanges(const std::string& watched) {
        std::map<std::int32_t, float> values;
        for (const std::string& line : lines(watched)) {
            int index = 0;
            float value = 0;
            if (std::sscanf(line.c_str(), "change %d %f", &index, &value) == 2)
                values[index] = value;
        }
        return values;
    }
    static std::vector<int> changedIndices(const std::string& watched) {
        std::vector<int> indices;
        for (const std::string& line : lines(watched)) {
            int index = 0;
            if (std::sscanf(line.c_str(), "change %d", &index) == 1)
                indices.push_back(index);
        }
        return indices;
    }

    // What the window shows now.
    basspicture::PixelReader capture(Window window) {
        return basspicture::windowPixels(display, window);
    }
};

TEST_F(OstrelEditorSession, ScreenshotShowsTheFirstProgram) {
    const std::string shot = path("shot.png");
    const KytRun run =
        kyt({"editor", OSTREL_PLUGIN, "--screenshot", shot, "--after", "300"}, {displayVariable()});
    ASSERT_EQ(run.status, 0) << run.err;
    Png image = readPng(shot);
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image.get()), 413);
    EXPECT_EQ(cairo_image_surface_get_height(image.get()), 256);
    const auto pixel = [&image](int x, int y) {
        const Color c = pixelAt(image.get(), x, y);
        return Rgb{c.red, c.green, c.blue};
    };
    const FactoryValues& first = kFactoryProgramValues[0];
    std::map<std::int32_t, float> values;
    for (std::int32_t i = 0; i < Parameter::kCount; ++i)
        values[i] = first[static_cast<std::size_t>(i)];
    expectShapesOf(pixel, values);
}

TEST_F(OstrelEditorSession, DragTypeAndRandomReachTheHost) {
    const std::string out = path("out.txt");
    KytChild child({"editor", OSTREL_PLUGIN, "--watch"}, {displayVariable()}, path("err.txt"), out);
    const Window window = waitForWindow(kTitle, child);
    ASSERT_NE(window, 0UL) << readWhole(path("err.txt"));

    // The pickup of the first program sits at PickUp 0.75; dragged 60 pixels to the left.
    const int from = static_cast<int>(basspicture::expectedPickupCentre(0.75f));
    drag(window, from, 110, from - 60, 110);
    ASSERT_TRUE(waitForText(out, "end 1 PickUp\n", child)) << readWhole(out);
    // The handle's centre follows the pointer, one pixel off, over 127 pixels of travel.
    EXPECT_NEAR(lastChanges(readWhole(out)).at(Parameter::kPickUp), (from - 60 - 125) / 127.0f,
                0.01f);

    // The drag left the focus on the pickup. Tab goes on to the plectrum, then round to the
    // four knobs and the displays: Shape, Volume, Damper.
    movePointer(window, 200, 180); // keys go where the pointer is
    for (int i = 0; i < 8; ++i)
        pressKey(XK_Tab);
    typeText("20");
    pressKey(XK_Return);
    ASSERT_TRUE(waitForText(out, "change 0 0.805000 Damper\n", child)) << readWhole(out);

    const std::size_t before = changedIndices(readWhole(out)).size();
    click(window, 290, 187); // the lower half of the Random switch
    ASSERT_TRUE(waitForText(out, "end 10001\n", child)) << readWhole(out);
    const std::vector<int> indices = changedIndices(readWhole(out));
    ASSERT_GE(indices.size(), before);
    EXPECT_EQ(
        std::vector<int>(indices.begin() + static_cast<std::ptrdiff_t>(before), indices.end()),
        (std::vector<int>{0, 1, 2, 4, 3}));

    // The window follows what the host heard.
    std::map<std::int32_t, float> values = lastChanges(readWhole(out));
    values[Parameter::kVolume] = kFactoryProgramValues[0][Parameter::kVolume];
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    auto shows = [&] {
        const std::optional<double> pickup = basspicture::pickupCentre(capture(window));
        return pickup && std::fabs(*pickup - basspicture::expectedPickupCentre(
                                                 values.at(Parameter::kPickUp))) <= 3;
    };
    while (!shows() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    expectShapesOf(capture(window), values);

    sendDeleteWindow(window);
    EXPECT_EQ(child.waitForExit(10s), 0) << readWhole(path("err.txt"));
}

} // namespace
} // namespace kyttest
