// kyt editor against real X11 windows on a private Xvfb: what the screenshot shows, how each
// failure is reported, and that closing the window or SIGTERM ends kyt cleanly.
// GoogleTest (through KytFixture.h) before Xlib, whose macros (None, Bool) would break it.
#include "tests/kyt/EditorTestShapes.h"
#include "tests/kyt/KytFixture.h"
#include "tests/kytgui/XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <thread>

extern char** environ;

namespace kyttest {
namespace {

using namespace kyteditortest;
using KYTGUI::Test::XvfbServer;
using namespace std::chrono_literals;

// kyt running in the background, for the tests that end it from outside. Killed by its
// process id if a test leaves it running.
class KytChild {
public:
    KytChild(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::string& errPath) {
        std::vector<std::string> strings{KYT_BINARY};
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment(env);
        for (char** e = environ; *e; ++e)
            environment.emplace_back(*e); // the first of a name wins, so env overrides
        std::vector<char*> envp;
        for (std::string& s : environment)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, KYT_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~KytChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    KytChild(const KytChild&) = delete;
    KytChild& operator=(const KytChild&) = delete;

    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0)
            return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_)
            return true;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
        return false;
    }
    // The exit status, or -1 when kyt was ended by a signal or did not end within limit.
    int waitForExit(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        return running() ? -1 : exitStatus_;
    }

private:
    pid_t pid_ = -1;
    int exitStatus_ = -1;
};

class KytEditorTest : public KytTest {
protected:
    static void SetUpTestSuite() { server = new XvfbServer; }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        KytTest::SetUp();
        if (server->display().empty())
            GTEST_SKIP() << "Xvfb could not be started";
        display = XOpenDisplay(server->display().c_str());
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        if (display)
            XCloseDisplay(display);
        KytTest::TearDown();
    }

    std::string displayVariable() const { return "DISPLAY=" + server->display(); }

    // Waits for a top-level window with this title to be shown, while child runs.
    Window waitForWindow(const char* title, KytChild& child) {
        const Window root = DefaultRootWindow(display);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (child.running() && std::chrono::steady_clock::now() < deadline) {
            if (const Window found = shownWindowTitled(root, title))
                return found;
            // Woken by the next window that appears or changes.
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            ::poll(&connection, 1, 50);
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
            }
        }
        return 0;
    }

    Window shownWindowTitled(Window root, const char* title) {
        XSelectInput(display, root, SubstructureNotifyMask);
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes{};
                if (XFetchName(display, children[i], &name) && name) {
                    if (std::string(name) == title &&
                        XGetWindowAttributes(display, children[i], &attributes) &&
                        attributes.map_state == IsViewable)
                        found = children[i];
                    XFree(name);
                }
            }
            XFree(children);
        }
        return found;
    }

    // Waits until window has been given this size, while child runs.
    bool waitForSize(Window window, Size size, KytChild& child) {
        XSelectInput(display, window, StructureNotifyMask);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (child.running() && std::chrono::steady_clock::now() < deadline) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, window, &attributes))
                return false;
            if (attributes.width == size.width && attributes.height == size.height)
                return true;
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            ::poll(&connection, 1, 50);
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
            }
        }
        return false;
    }

    void sendDeleteWindow(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }

    static XvfbServer* server;
    Display* display = nullptr;
};

XvfbServer* KytEditorTest::server = nullptr;

using Png = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Png readPng(const std::string& path) {
    return Png(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
}

Color pixelAt(cairo_surface_t* image, int x, int y) {
    cairo_surface_flush(image);
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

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
    const std::vector<Probe> shapes = {{45, 45, kSquareColor},
                                       {140, 60, kDiscColor},
                                       {5, 5, kBackground},
                                       {195, 115, kBackground},
                                       {140, 20, kBackground}};
    std::vector<Probe> grown = shapes;
    grown.push_back({kGrownSize.width - 5, kGrownSize.height - 5, kBackground});
    const Case cases[] = {{"editor", kEditorSize, shapes},
                          // Asks for kGrownSize through the host on its first idle.
                          {"editor_growing", kGrownSize, grown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        const std::string shot = path(std::string(c.variant) + ".png");
        const KytRun run =
            kyt({"editor", plugin(c.variant), "--screenshot", shot, "--after", "300"},
                {displayVariable()});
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
    RootResources(Display* display, const std::string& text) : display_(display) {
        XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
        XSync(display_, False);
    }
    ~RootResources() {
        XDeleteProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER);
        XSync(display_, False);
    }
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
        RootResources doubled(display, "Xft.dpi:\t192\n");
        run = kyt({"editor", plugin("editor"), "--screenshot", shot, "--after", "300"},
                  {displayVariable()});
    }
    ASSERT_EQ(run.status, 0) << run.err;
    Png image = readPng(shot);
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(image.get()), 2 * kEditorSize.width);
    ASSERT_EQ(cairo_image_surface_get_height(image.get()), 2 * kEditorSize.height);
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
        EXPECT_TRUE(isOneLine(run.err) && contains(run.err, c.reason)) << run.err;
    }
    EXPECT_EQ(filesBesides({"song.mid"}), std::vector<std::string>{});
}

TEST_F(KytEditorTest, ClosingTheWindowOrSigtermClosesTheEditorThenThePlugin) {
    enum class Ending { deleteWindow, sigterm };
    for (const Ending ending : {Ending::deleteWindow, Ending::sigterm}) {
        SCOPED_TRACE(ending == Ending::deleteWindow ? "WM_DELETE_WINDOW" : "SIGTERM");
        const std::string trace = path("trace.txt");
        std::filesystem::remove(trace);
        KytChild child({"editor", plugin("editor")}, {displayVariable(), "KYT_TEST_TRACE=" + trace},
                       path("err.txt"));
        ASSERT_GT(child.pid(), 0);
        const Window window = waitForWindow(kEffectName, child);
        ASSERT_NE(window, 0UL) << readWhole(path("err.txt"));
        if (ending == Ending::deleteWindow)
            sendDeleteWindow(window);
        else
            ::kill(child.pid(), SIGTERM);
        // Closed by the user, kyt succeeds; ended by a signal, it says so as programs do.
        EXPECT_EQ(child.waitForExit(10s), ending == Ending::sigterm ? 128 + SIGTERM : 0)
            << readWhole(path("err.txt"));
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
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, window, &hints, &supplied));
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints.min_width, kGrownSize.width);
    EXPECT_EQ(hints.max_width, kGrownSize.width);
    EXPECT_EQ(hints.min_height, kGrownSize.height);
    EXPECT_EQ(hints.max_height, kGrownSize.height);
    sendDeleteWindow(window);
    EXPECT_EQ(child.waitForExit(10s), 0) << readWhole(path("err.txt"));
}

} // namespace
} // namespace kyttest
