// kyt editor against real X11 windows on a private Xvfb: what the screenshot shows, how each
// failure is reported, that closing the window or SIGTERM ends kyt cleanly, and what --watch,
// --state and --save-state do.
#include "tests/kyt/KytEditorSession.h"

#include <X11/Xatom.h>

#include <cstring>

namespace kyttest {
namespace {

using namespace kyteditortest;

// Adds nothing to KytEditorSession; it gives these tests their own suite name while they use the
// session's helpers, such as display, path, kyt and plugin.
class KytEditorTest : public KytEditorSession {};

// Formats a colour as "#RRGGBB" in upper-case hex, so a failed EXPECT_EQ prints readable colours;
// for example red 255, green 128, blue 0 gives "#FF8000". Seven characters and the terminator fit
// well within the buffer.
std::string colorText(Color c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

TEST_F(KytEditorTest, ScreenshotShowsTheEditorAtTheSizeItAsksFor) {
    struct Probe {
        int x, y;
        Color expected;
    };
    struct Case {
        const char* variant;
        Size size;
        std::vector<Probe> probes;
    };
    // Two of these points fall inside the drawn shapes, the square and the disc, and three fall on
    // background between and around them, at the editor's unscaled layout.
    const std::vector<Probe> shapes = {{45, 45, kSquareColor},
                                       {140, 60, kDiscColor},
                                       {5, 5, kBackground},
                                       {195, 115, kBackground},
                                       {140, 20, kBackground}};
    std::vector<Probe> grown = shapes;
    // The extra probe sits five pixels in from the grown window's far corner, so it checks that
    // the corner is painted background.
    grown.push_back({kGrownSize.width - 5, kGrownSize.height - 5, kBackground});
    const Case cases[] = {{"editor", kEditorSize, shapes},
                          // Asks for kGrownSize through the host on its first idle.
                          {"editor_growing", kGrownSize, grown}};
    for (const Case& c : cases) {
        // Names the variant in any failure raised inside this iteration.
        SCOPED_TRACE(c.variant);
        const std::string shot = path(std::string(c.variant) + ".png");
        // The delay passed with --after gives the growing variant time for its first-idle resize
        // before the capture is taken.
        const KytRun run =
            kyt({"editor", plugin(c.variant), "--screenshot", shot, "--after", "300"},
                {displayVariable()});
        // Stops here on a failed run, because the screenshot may not exist to be read.
        ASSERT_EQ(run.status, 0) << run.err;
        Png image = readPng(shot);
        ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(image.get()), c.size.width);
        EXPECT_EQ(cairo_image_surface_get_height(image.get()), c.size.height);
        for (const Probe& p : c.probes)
            EXPECT_EQ(colorText(pixelAt(image.get(), p.x, p.y)), colorText(p.expected))
                << "at " << p.x << "," << p.y;
    }
}

// The desktop's resource database on the root window, as a desktop sets Xft.dpi, for as long
// as it lives.
class RootResources {
public:
    // Replaces RESOURCE_MANAGER on the root window with the text as an 8-bit string. XSync makes
    // sure the server holds the property before kyt is started and reads it.
    RootResources(Display* display, const std::string& text) : display_(display) {
        XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
        XSync(display_, False);
    }
    // Deletes the property and syncs, so later tests in the same session see no Xft.dpi.
    ~RootResources() {
        XDeleteProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER);
        XSync(display_, False);
    }
    // Copying is deleted so that only one object deletes the property.
    RootResources(const RootResources&) = delete;
    RootResources& operator=(const RootResources&) = delete;

private:
    Display* display_;
};

// kyt sizes its window from the rect it reads before the editor opens, unscaled; the editor
// asks for the doubled size once its window knows the scale.
TEST_F(KytEditorTest, OnADesktopAtTwiceTheScaleTheWindowAndShapesAreDoubled) {
    const std::string shot = path("doubled.png");
    KytRun run;
    {
        // The scope ends right after kyt exits, removing the 192 dpi setting before the assertions
        // run. At 192 dpi, against the usual 96, the scale is 2.
        RootResources doubled(display, "Xft.dpi:\t192\n");
        run = kyt({"editor", plugin("editor"), "--screenshot", shot, "--after", "300"},
                  {displayVariable()});
    }
    ASSERT_EQ(run.status, 0) << run.err;
    Png image = readPng(shot);
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    // The window must measure exactly twice the unscaled editor size in both dimensions.
    ASSERT_EQ(cairo_image_surface_get_width(image.get()), 2 * kEditorSize.width);
    ASSERT_EQ(cairo_image_surface_get_height(image.get()), 2 * kEditorSize.height);
    // These are the unscaled probes doubled: 45,45 becomes 90,90 in the square, and 140,60 becomes
    // 280,120 in the disc.
    const struct {
        int x, y;
        Color expected;
    } probes[] = {{90, 90, kSquareColor},
                  {280, 120, kDiscColor},
                  {150, 150, kBackground},
                  {2 * kEditorSize.width - 5, 2 * kEditorSize.height - 5, kBackground}};
    for (const auto& p : probes)
        EXPECT_EQ(colorText(pixelAt(image.get(), p.x, p.y)), colorText(p.expected))
            << "at " << p.x << "," << p.y;
}

TEST_F(KytEditorTest, EachFailureIsOneLineAndWritesNoScreenshot) {
    struct Case {
        const char* variant;
        std::string display;
        const char* reason;
    };
    const Case cases[] = {
        {"stereo", displayVariable(), "has no editor"},
        {"editor_refusing", displayVariable(), "refused to open its editor"},
        {"editor", "DISPLAY=", "no X display"},
        {"editor", "DISPLAY=:" + std::to_string(65000 + ::getpid() % 500),
         "cannot open the X display"},
    };
    for (const Case& c : cases) {
        const KytRun run =
            kyt({"editor", plugin(c.variant), "--screenshot", path("shot.png")}, {c.display});
        EXPECT_NE(run.status, 0) << c.reason;
        // isOneLine holds only for non-empty text whose single newline is its last character.
        EXPECT_TRUE(isOneLine(run.err) && contains(run.err, c.reason)) << run.err;
    }
    // Every case named shot.png, yet the folder must hold nothing but the song. No failure may
    // leave a screenshot or any other file behind.
    EXPECT_EQ(filesBesides({"song.mid"}), std::vector<std::string>{});
}

TEST_F(KytEditorTest, ClosingTheWindowOrSigtermClosesTheEditorThenThePlugin) {
    enum class Ending { deleteWindow, sigterm };
    for (const Ending ending : {Ending::deleteWindow, Ending::sigterm}) {
        SCOPED_TRACE(ending == Ending::deleteWindow ? "WM_DELETE_WINDOW" : "SIGTERM");
        const std::string trace = path("trace.txt");
        // Removes the trace so a file left by the earlier iteration cannot satisfy this one.
        std::filesystem::remove(trace);
        // KYT_TEST_TRACE names the file where the test plug-in logs each lifecycle step, checked
        // below.
        KytChild child({"editor", plugin("editor")}, {displayVariable(), "KYT_TEST_TRACE=" + trace},
                       path("err.txt"));
        ASSERT_GT(child.pid(), 0);
        // Answers 0 when no window titled kEffectName appears, which the next assertion reports
        // together with kyt's stderr.
        const Window window = waitForWindow(kEffectName, child);
        ASSERT_NE(window, 0UL) << readWhole(path("err.txt"));
        if (ending == Ending::deleteWindow)
            sendDeleteWindow(window);
        else
            ::kill(child.pid(), SIGTERM);
        // Closed by the user, kyt succeeds; ended by a signal, it says so as programs do.
        EXPECT_EQ(child.waitForExit(10s), ending == Ending::sigterm ? 128 + SIGTERM : 0)
            << readWhole(path("err.txt"));
        // The editor must close while audio still runs, and the plug-in may close only after audio
        // stops.
        EXPECT_EQ(readWhole(trace),
                  "open\naudio on\neditor open\neditor close\naudio off\nclose\n");
    }
}

// A window manager keeps a window within its size hints, so a resize that left them behind
// would be undone on a desktop.
TEST_F(KytEditorTest, EditorResizeRequestResizesTheWindowAndItsSizeHints) {
    KytChild child({"editor", plugin("editor_growing")}, {displayVariable()}, path("err.txt"));
    const Window window = waitForWindow(kEffectName, child);
    ASSERT_NE(window, 0UL) << readWhole(path("err.txt"));
    ASSERT_TRUE(waitForSize(window, kGrownSize, child)) << readWhole(path("err.txt"));
    // Zeroed, so unset fields cannot pass for values the window carries.
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, window, &hints, &supplied));
    // Both flags must be present. With min equal to max at the grown size, a window manager has no
    // room to resize the window.
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints.min_width, kGrownSize.width);
    EXPECT_EQ(hints.max_width, kGrownSize.width);
    EXPECT_EQ(hints.min_height, kGrownSize.height);
    EXPECT_EQ(hints.max_height, kGrownSize.height);
    sendDeleteWindow(window);
    EXPECT_EQ(child.waitForExit(10s), 0) << readWhole(path("err.txt"));
}

// Where a click on the test editor's square sets Level to level.
int squareX(float level) {
    // Truncates toward zero. If the square spanned x 20 to 70, level 0.8 would give 20 + 40 = 60.
    return kSquare.left + static_cast<int>(level * (kSquare.right - kSquare.left));
}
// Integer midpoint of the square's top and bottom, so clicks land inside it vertically.
constexpr int kSquareMiddleY = (kSquare.top + kSquare.bottom) / 2;

TEST_F(KytEditorTest, WatchPrintsEachReportedChangeAsItHappens) {
    const std::string out = path("out.txt");
    KytChild child({"editor", plugin("editor"), "--watch"}, {displayVariable()}, path("err.txt"),
                   out);
    const Window window = waitForWindow(kEffectName, child);
    ASSERT_NE(window, 0UL) << readWhole(path("err.txt"));
    // Each click yields a begin, change and end line for parameter 0.
    click(window, squareX(0.8f), kSquareMiddleY);
    // Printed while kyt still runs, not collected for the end.
    ASSERT_TRUE(waitForText(out, "end 0 Level\n", child)) << readWhole(out);
    click(window, squareX(0.2f), kSquareMiddleY);
    ASSERT_TRUE(waitForText(out, "change 0 0.200000", child)) << readWhole(out);
    sendDeleteWindow(window);
    EXPECT_EQ(child.waitForExit(10s), 0) << readWhole(path("err.txt"));
    // The change values are printed with six decimals, so 0.8f reads back as 0.800000.
    EXPECT_EQ(
        lines(readWhole(out)),
        (std::vector<std::string>{"begin 0 Level", "change 0 0.800000 Level", "end 0 Level",
                                  "begin 0 Level", "change 0 0.200000 Level", "end 0 Level"}));
}

TEST_F(KytEditorTest, SaveStateKeepsWhatTheEditorChanged) {
    const float loaded = 0.25f;
    // The state file holds the raw bytes of one float in the machine's own byte order.
    const std::string file =
        write("level.state", std::string(reinterpret_cast<const char*>(&loaded), sizeof loaded));
    enum class Ending { closed, sigterm };
    // SIGTERM runs first and leaves the file untouched, so the closed run also starts from 0.25.
    for (const Ending ending : {Ending::sigterm, Ending::closed}) {
        SCOPED_TRACE(ending == Ending::closed ? "closed" : "SIGTERM");
        // The file the state came from is where it goes back to.
        KytChild child(
            {"editor", plugin("editor"), "--state", file, "--save-state", file, "--watch"},
            {displayVariable()}, path("err.txt"), path("out.txt"));
        const Window window = waitForWindow(kEffectName, child);
        ASSERT_NE(window, 0UL) << readWhole(path("err.txt"));
        click(window, squareX(0.8f), kSquareMiddleY);
        // Ending only after the change is reported ensures kyt had taken it before it stops.
        ASSERT_TRUE(waitForText(path("out.txt"), "end 0", child)) << readWhole(path("err.txt"));
        if (ending == Ending::closed) {
            sendDeleteWindow(window);
            EXPECT_EQ(child.waitForExit(10s), 0) << readWhole(path("err.txt"));
        } else {
            ::kill(child.pid(), SIGTERM);
            EXPECT_EQ(child.waitForExit(10s), 128 + SIGTERM);
        }
        const std::string saved = readWhole(file);
        // A saved state must still be exactly one float.
        ASSERT_EQ(saved.size(), sizeof(float));
        float level = 0;
        std::memcpy(&level, saved.data(), sizeof level);
        // Interrupted, kyt leaves the file as it was.
        EXPECT_FLOAT_EQ(level, ending == Ending::closed ? 0.8f : loaded);
        // Saving over the state file may leave no temporary or extra files in the folder.
        EXPECT_EQ(filesBesides({"song.mid", "level.state", "err.txt", "out.txt"}),
                  std::vector<std::string>{});
    }
}

} // namespace
} // namespace kyttest
