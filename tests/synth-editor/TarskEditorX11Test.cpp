// Tarsk's editor in a real window: `kyt editor` on a private Xvfb, driven through XTest. A knob
// turned there changes the next note kyt plays from the saved state, the program menu chooses a
// program, and the window shows the panel exactly as the toolkit draws it offscreen.
#include "kytgui/COptionMenuPopup.h"
#include "synth/engine/BankFormat.h"
#include "tests/synth-editor/TarskEditorHost.h"
// Xlib last: its macros (None, Bool, Status) would break the headers above.
#include "tests/kyt/KytEditorSession.h"

#include <cmath>
#include <cstring>

namespace Halvern {
namespace {

using kyttest::KytChild;
using kyttest::readWhole;
using namespace std::chrono_literals;

constexpr const char* kTitle = "Tarsk";
// The middle of the amplifier's sustain knob (38 x 38 at 708, 203).
constexpr int kSustainX = 708 + 19;
constexpr int kSustainY = 203 + 19;

// Of the second half, where the note sustains.
double sustainLevel(const kyttest::Audio& audio) {
    double sum = 0;
    const std::size_t half = audio.samples.size() / 2;
    for (std::size_t i = half; i < audio.samples.size(); ++i)
        sum += double(audio.samples[i]) * audio.samples[i];
    return half == 0 ? 0 : std::sqrt(sum / double(audio.samples.size() - half));
}

// Where a program's row lies in the pop-up the program menu opens, in panel coordinates, and
// the panel's colour there (0xRRGGBB): as the same editor draws them offscreen.
struct PopupRow {
    int x = 0;
    int y = 0;
    unsigned long panel = 0;
};

PopupRow programRow(std::int32_t program, KYTGUI::ViewPoint display) {
    TarskEditorHost host;
    EXPECT_TRUE(host.editor().openEditor(nullptr));
    host.editor().idleEditor();
    KYTGUI::CFrame& frame = *host.editor().frame();
    frame.onMouseDown(display, KYTGUI::kLeftButton);
    frame.onMouseUp(display, 0);
    auto* popup = dynamic_cast<KYTGUI::COptionMenuPopup*>(frame.modalView());
    EXPECT_NE(popup, nullptr);
    const KYTGUI::ViewRect row = popup ? popup->rowRect(0, program) : KYTGUI::ViewRect{};
    EXPECT_FALSE(row.isEmpty());
    PopupRow answer{int((row.left + row.right) / 2), int((row.top + row.bottom) / 2)};
    const kyttest::Color c =
        kyttest::pixelAt(frame.platformWindow()->backingImage(), answer.x, answer.y);
    answer.panel = (unsigned long)c.red << 16 | (unsigned long)c.green << 8 | c.blue;
    host.editor().closeEditor();
    return answer;
}

bool sameColor(kyttest::Color a, kyttest::Color b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

class TarskEditorWindow : public kyttest::KytEditorSession {
protected:
    // A screen that holds the whole panel.
    static void SetUpTestSuite() { server = new KYTGUI::Test::XvfbServer("1024x768x24"); }

    // Runs the editor until the window is closed, acting on it in between; the state it had
    // then is saved to the file answered.
    unsigned long pixelOf(Window window, int x, int y) {
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel;
    }
    // Polls the window's pixel at x, y until it passes, for up to ten seconds while child runs.
    bool waitForPixel(Window window, int x, int y, KytChild& child,
                      const std::function<bool(unsigned long)>& passes) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (child.running() && std::chrono::steady_clock::now() < deadline) {
            if (passes(pixelOf(window, x, y)))
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    std::string editAndSave(const std::function<void(Window, KytChild&)>& act) {
        const std::string state = path("edited.state");
        KytChild child({"editor", TARSK_PLUGIN, "--save-state", state, "--watch"},
                       {displayVariable()}, path("err.txt"), path("out.txt"));
        const Window window = waitForWindow(kTitle, child);
        EXPECT_NE(window, 0UL) << readWhole(path("err.txt"));
        if (window == 0)
            return {};
        act(window, child);
        sendDeleteWindow(window);
        EXPECT_EQ(child.waitForExit(10s), 0) << readWhole(path("err.txt"));
        return state;
    }

    kyttest::Audio note(const std::vector<std::string>& extra, const std::string& name) {
        std::vector<std::string> args{"note",   TARSK_PLUGIN, "C3", "--length", "0.5",
                                      "--tail", "0",          "-o", path(name)};
        args.insert(args.end(), extra.begin(), extra.end());
        const kyttest::KytRun run = kyt(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return kyttest::readAudio(path(name));
    }
};

TEST_F(TarskEditorWindow, AKnobTurnedInTheWindowChangesTheNextNote) {
    const std::string state = editAndSave([&](Window window, KytChild& child) {
        // Circular dragging: from the top of the knob (half way) to its left (a sixth).
        drag(window, kSustainX, kSustainY - 16, kSustainX - 16, kSustainY);
        EXPECT_TRUE(waitForText(path("out.txt"), "end 25", child)) << readWhole(path("out.txt"));
    });
    ASSERT_FALSE(state.empty());
    const std::string watched = readWhole(path("out.txt"));
    EXPECT_TRUE(kyttest::contains(watched, "begin 25")) << watched;
    EXPECT_TRUE(kyttest::contains(watched, "change 25 0.1")) << watched;

    // The first program sustains at full level; turned down, the held note fades to a sixth.
    const kyttest::Audio plain = note({}, "plain.wav");
    const kyttest::Audio turned = note({"--state", state}, "turned.wav");
    ASSERT_EQ(plain.samples.size(), turned.samples.size());
    ASSERT_GT(sustainLevel(plain), 0.01);
    EXPECT_LT(sustainLevel(turned), 0.4 * sustainLevel(plain));
}

TEST_F(TarskEditorWindow, TheProgramMenuChoosesAProgram) {
    // The program display (42 x 20 at 281, 301), which the invisible menu covers.
    const KYTGUI::ViewPoint display{281 + 21, 301 + 10};
    const PopupRow fourth = programRow(3, display);
    const std::string state = editAndSave([&](Window window, KytChild& child) {
        const int x = fourth.x, y = fourth.y;
        auto isPanel = [&](unsigned long p) { return p == fourth.panel; };
        ASSERT_TRUE(waitForPixel(window, x, y, child, isPanel)) << "the panel is drawn";
        click(window, int(display.x), int(display.y));
        ASSERT_TRUE(waitForPixel(window, x, y, child, [&](unsigned long p) { return !isPanel(p); }))
            << "the pop-up shows";
        click(window, x, y);
        ASSERT_TRUE(waitForPixel(window, x, y, child, isPanel)) << "the pop-up closes";
    });
    ASSERT_FALSE(state.empty());
    const std::string bytes = readWhole(state);
    ASSERT_EQ(bytes.size(), BankFormat::kBankSize);
    std::array<std::byte, BankFormat::kGlobalSize> global;
    std::memcpy(global.data(), bytes.data() + BankFormat::kGlobalOffset, global.size());
    const auto setup = BankFormat::readGlobalBlock(global);
    ASSERT_TRUE(setup.has_value());
    EXPECT_EQ(setup->channels[0].program, 3);
}

TEST_F(TarskEditorWindow, TheWindowShowsThePanelAsDrawnOffscreen) {
    const std::string shot = path("shot.png");
    const kyttest::KytRun run =
        kyt({"editor", TARSK_PLUGIN, "--screenshot", shot, "--after", "300"}, {displayVariable()});
    ASSERT_EQ(run.status, 0) << run.err;
    kyttest::Png image = kyttest::readPng(shot);
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(image.get()), 765);
    ASSERT_EQ(cairo_image_surface_get_height(image.get()), 338);

    TarskEditorHost host;
    ASSERT_TRUE(host.editor().openEditor(nullptr));
    host.editor().idleEditor();
    cairo_surface_t* drawn = host.editor().frame()->platformWindow()->backingImage();
    int differing = 0;
    for (int y = 0; y < 338; ++y)
        for (int x = 0; x < 765; ++x)
            if (!sameColor(kyttest::pixelAt(image.get(), x, y), kyttest::pixelAt(drawn, x, y)) &&
                differing++ < 5)
                ADD_FAILURE() << "differs at " << x << "," << y;
    EXPECT_EQ(differing, 0);
    host.editor().closeEditor();
}

} // namespace
} // namespace Halvern
