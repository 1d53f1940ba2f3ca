// kyt editor in a real X11 window on a private Xvfb: kyt running in the background, its window
// found and driven through XTest, its screenshots read back. Shared by the tests of kyt's
// editor command and of the instruments' editors. Needs KYT_BINARY and KYT_TEST_PLUGIN_DIR
// (KytFixture.h) and links x11, xtst and cairo.
#pragma once

// GoogleTest (through KytFixture.h) before Xlib, whose macros (None, Bool) would break it.
#include "tests/kyt/EditorTestShapes.h"
#include "tests/kyt/KytFixture.h"
#include "tests/kytgui/XvfbServer.h"
#include "tests/support/ChildProcess.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace kyttest {

using namespace std::chrono_literals;

// kyt running in the background, for tests that act on its window while it runs. Its standard
// error (and, with outPath, its standard output) go to files. Killed if a test leaves it running.
class KytChild {
public:
    KytChild(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::string& errPath, const std::string& outPath = {}) {
        std::vector<std::string> command{KYT_BINARY};
        command.insert(command.end(), args.begin(), args.end());
        pid_ = testsupport::spawnChild(command, {outPath, errPath}, env);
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

using kyteditortest::Color;
using kyteditortest::Size;

// One private Xvfb for the whole suite and a connection of the test's own to it.
class KytEditorSession : public KytTest {
protected:
    static void SetUpTestSuite() { server = new KYTGUI::Test::XvfbServer; }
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

    // Waits for a top-level window with this title to be shown with the editor's own window
    // mapped inside it, ready for input, while child runs.
    Window waitForWindow(const char* title, KytChild& child) {
        const Window root = DefaultRootWindow(display);
        XSelectInput(display, root, SubstructureNotifyMask);
        Window found = 0;
        waitWhile(child, 10s, [&] { return !(found = shownWindowTitled(root, title)); });
        return found;
    }

    // Waits until window has been given this size, while child runs.
    bool waitForSize(Window window, Size size, KytChild& child) {
        XSelectInput(display, window, StructureNotifyMask);
        bool sized = false;
        waitWhile(child, 10s, [&] {
            XWindowAttributes attributes{};
            sized = XGetWindowAttributes(display, window, &attributes) &&
                    attributes.width == size.width && attributes.height == size.height;
            return !sized;
        });
        return sized;
    }

    // Waits until the file at path holds text (kyt's --watch output, say), while child runs.
    bool waitForText(const std::string& path, const std::string& text, KytChild& child,
                     std::chrono::milliseconds limit = 10s) {
        bool found = false;
        waitWhile(child, limit, [&] { return !(found = contains(readWhole(path), text)); });
        return found;
    }

    // Asks the window manager's way to close the window.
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

    // Input as a user gives it, at points of window's content.
    void movePointer(Window window, int x, int y) {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                              &child);
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
        XSync(display, False);
    }
    void pressButton(unsigned button = 1) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XSync(display, False);
    }
    void releaseButton(unsigned button = 1) {
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XSync(display, False);
    }
    void click(Window window, int x, int y) {
        movePointer(window, x, y);
        pressButton();
        releaseButton();
    }
    // Presses through the moves in steps, so the editor sees a drag rather than a jump.
    void drag(Window window, int fromX, int fromY, int toX, int toY, int steps = 8) {
        movePointer(window, fromX, fromY);
        pressButton();
        for (int i = 1; i <= steps; ++i) {
            movePointer(window, fromX + (toX - fromX) * i / steps,
                        fromY + (toY - fromY) * i / steps);
            std::this_thread::sleep_for(20ms); // one move per idle of the editor
        }
        releaseButton();
    }
    void pressKey(KeySym key) {
        const KeyCode code = XKeysymToKeycode(display, key);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
    }
    // Characters with keys of their own on the server's default map (digits, letters, '.', '-').
    void typeText(const std::string& text) {
        for (const char c : text) {
            const char name[2] = {c, 0};
            KeySym key = XStringToKeysym(name);
            if (c == '.')
                key = XK_period;
            else if (c == '-')
                key = XK_minus;
            pressKey(key);
        }
    }

    static KYTGUI::Test::XvfbServer* server;
    Display* display = nullptr;

private:
    // Polls condition while child runs and limit has not passed, woken by the server.
    void waitWhile(KytChild& child, std::chrono::milliseconds limit,
                   const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (child.running() && std::chrono::steady_clock::now() < deadline && condition()) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            ::poll(&connection, 1, 50);
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
            }
        }
    }

    bool hasShownChild(Window window) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        bool shown = false;
        if (XQueryTree(display, window, &rootReturn, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !shown; ++i) {
                XWindowAttributes attributes{};
                shown = XGetWindowAttributes(display, children[i], &attributes) &&
                        attributes.map_state == IsViewable;
            }
            XFree(children);
        }
        return shown;
    }

    Window shownWindowTitled(Window root, const char* title) {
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
                        attributes.map_state == IsViewable && hasShownChild(children[i]))
                        found = children[i];
                    XFree(name);
                }
            }
            XFree(children);
        }
        return found;
    }
};

inline KYTGUI::Test::XvfbServer* KytEditorSession::server = nullptr;

using Png = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

inline Png readPng(const std::string& path) {
    return Png(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
}

// x and y must lie inside the image.
inline Color pixelAt(cairo_surface_t* image, int x, int y) {
    cairo_surface_flush(image);
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

} // namespace kyttest
