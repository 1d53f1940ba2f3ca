// Frames in real X11 windows embedded in a host's window, driven through XTest.
// GoogleTest (through TestViews.h) before Xlib, whose macros (None, Bool) would break it.
#include "tests/kytgui/TestViews.h"

#include "kytgui/platform/PlatformWindowFactory.h"
#include "kytgui/platform/x11/X11Window.h"
#include "tests/kytgui/XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <memory>

namespace KYTGUI::Test {
namespace {

// Stands for the host: its own connection, its own top-level windows.
class X11Embedding : public ::testing::Test {
protected:
    // DISPLAY is set once for the suite, before any test opens a frame, so frames reach the
    // private server.
    static void SetUpTestSuite() {
        server = new XvfbServer;
        if (!server->display().empty())
            setenv("DISPLAY", server->display().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (server->display().empty())
            GTEST_SKIP() << "Xvfb could not be started";
        host = XOpenDisplay(server->display().c_str());
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        if (host)
            XCloseDisplay(host);
    }

    // The XSync makes sure the mapped parent exists on the server before a frame tries to embed in
    // it.
    Window makeParent(int x, int y, unsigned width, unsigned height) {
        const Window parent =
            XCreateSimpleWindow(host, DefaultRootWindow(host), x, y, width, height, 0, 0, 0);
        XMapWindow(host, parent);
        XSync(host, False);
        return parent;
    }
    // X window ids travel through CFrame as void* handles. Going through uintptr_t turns the
    // integer into a pointer of matching width.
    static void* handle(Window window) {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
    }
    // The window the frame's platform window created inside the parent.
    static Window childOf(CFrame* frame) {
        return static_cast<X11Window*>(frame->platformWindow())->window();
    }
    unsigned long screenPixel(Window window, int x, int y) {
        XImage* image = XGetImage(host, window, x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel & 0xFFFFFF;
    }
    // What the user does, then what the editor's idle does.
    void click(int rootX, int rootY) {
        XTestFakeMotionEvent(host, 0, rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(host, 1, True, CurrentTime);
        XTestFakeButtonEvent(host, 1, False, CurrentTime);
        XSync(host, False);
    }

    static XvfbServer* server;
    Display* host = nullptr;
    Log log;
    RecordingEditor editor{log};
};

XvfbServer* X11Embedding::server = nullptr;

TEST_F(X11Embedding, ChildWindowFollowsTheHostsConventions) {
    const Window parent = makeParent(0, 0, 300, 200);
    // The frame, 120 x 80, is smaller than its 300 x 200 parent. The size checks below therefore
    // show that the child takes its size from the frame's rectangle.
    CFrame* frame =
        new CFrame({0, 0, 120, 80}, handle(parent), &editor, KYTGUI::createPlatformWindow);
    ASSERT_NE(frame->platformWindow(), nullptr);
    frame->setBackgroundColor({200, 10, 20, 255});
    // The idle paints the frame's background into the child.
    frame->idleFrame();
    XSync(host, False);
    const Window child = childOf(frame);

    Window root = 0, actualParent = 0, *children = nullptr;
    unsigned count = 0;
    // XQueryTree allocates the children list, which has to be freed even when only the parent is
    // used.
    ASSERT_TRUE(XQueryTree(host, child, &root, &actualParent, &children, &count));
    XFree(children);
    EXPECT_EQ(actualParent, parent);

    XWindowAttributes attributes{}, parentAttributes{};
    XGetWindowAttributes(host, child, &attributes);
    XGetWindowAttributes(host, parent, &parentAttributes);
    EXPECT_EQ(attributes.width, 120);
    EXPECT_EQ(attributes.height, 80);
    // IsViewable needs both the child and all its ancestors to be mapped.
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(attributes.depth, parentAttributes.depth);
    EXPECT_EQ(attributes.visual, parentAttributes.visual);

    // _XEMBED_INFO holds two longs, the XEmbed protocol version and a flags word. Flag 1 is
    // XEMBED_MAPPED.
    const Atom xembed = XInternAtom(host, "_XEMBED_INFO", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(host, child, xembed, 0, 2, False, xembed, &type, &format, &items,
                                 &after, &data),
              Success);
    ASSERT_EQ(items, 2u);
    const long* info = reinterpret_cast<const long*>(data);
    EXPECT_EQ(info[0], 0) << "version";
    EXPECT_EQ(info[1], 1) << "mapped";
    XFree(data);

    // The background {200, 10, 20} written in hex is 0xC8, 0x0A, 0x14.
    EXPECT_EQ(screenPixel(child, 60, 40), 0xC80A14u) << "the frame's painting reached the screen";

    frame->closeFrame();
    XSync(host, False);
    // Once closeFrame has run, the parent has no children left.
    ASSERT_TRUE(XQueryTree(host, parent, &root, &actualParent, &children, &count));
    XFree(children);
    EXPECT_EQ(count, 0u) << "closing destroyed the child window";
}

TEST_F(X11Embedding, ExposeIsAnsweredFromTheBackingImage) {
    const Window parent = makeParent(0, 0, 100, 100);
    CFrame* frame =
        new CFrame({0, 0, 100, 100}, handle(parent), &editor, KYTGUI::createPlatformWindow);
    frame->setBackgroundColor({0, 90, 200, 255});
    auto* view = new ProbeView(log, "v", ViewRect{0, 0, 10, 10});
    frame->addChild(view);
    frame->idleFrame();
    const Window child = childOf(frame);
    const int drawsBefore = view->draws;

    // Someone scribbles over the window, then the server asks for a repaint.
    GC gc = XCreateGC(host, child, 0, nullptr);
    // A white fill over the whole child, drawn by the host connection and not by the frame.
    XSetForeground(host, gc, 0xFFFFFF);
    XFillRectangle(host, child, gc, 0, 0, 100, 100);
    XFreeGC(host, gc);
    // Zero width and height stretch the area to the window's edges, and True makes the server send
    // Expose. The check that follows shows the white staying until the frame answers.
    XClearArea(host, child, 0, 0, 0, 0, True);
    XSync(host, False);
    EXPECT_EQ(screenPixel(child, 50, 50), 0xFFFFFFu);

    frame->idleFrame();
    XSync(host, False);
    // 0x005AC8 is the background {0, 90, 200}.
    EXPECT_EQ(screenPixel(child, 50, 50), 0x005AC8u);
    // The draw count is unchanged, so the repaint came from the stored image and not from drawing
    // the views again.
    EXPECT_EQ(view->draws, drawsBefore) << "copied from the image, not drawn again";
    frame->closeFrame();
}

TEST_F(X11Embedding, ClickAndDragReachAControl) {
    // The parent sits at (30,40) on the root, so root (60,65) becomes frame (30,25), inside the
    // control's rectangle from 20,20 to 60,60.
    const Window parent = makeParent(30, 40, 200, 120);
    CFrame* frame =
        new CFrame({0, 0, 200, 120}, handle(parent), &editor, KYTGUI::createPlatformWindow);
    auto* control = new ProbeControl(log, "knob", ViewRect{20, 20, 60, 60});
    frame->addChild(control);
    frame->idleFrame();

    XTestFakeMotionEvent(host, 0, 30 + 30, 40 + 25, CurrentTime);
    XTestFakeButtonEvent(host, 1, True, CurrentTime);
    XSync(host, False);
    frame->idleFrame();
    // Dragging far outside the control and the window: the control still follows.
    XTestFakeMotionEvent(host, 0, 30 + 120, 40 + 90, CurrentTime);
    // Both moves are queued before one idle and arrive as the single move to 250,150. The point is
    // outside the 200 x 120 window, yet it is still given in frame coordinates.
    XTestFakeMotionEvent(host, 0, 30 + 250, 40 + 150, CurrentTime);
    XSync(host, False);
    frame->idleFrame();
    XTestFakeButtonEvent(host, 1, False, CurrentTime);
    XSync(host, False);
    frame->idleFrame();

    EXPECT_EQ(log, (Log{"knob down 30,25", "knob moved 250,150", "knob up 250,150"}))
        << "moves queued together arrive as the latest one";

    // Everything in one batch: the move after the release must not become part of the drag.
    log.clear();
    // Press, move, release and move all go through one idle. The move to 40,30 between press and
    // release belongs to the drag, and the move to 50,50 after the release must not reach the
    // control.
    XTestFakeMotionEvent(host, 0, 30 + 30, 40 + 25, CurrentTime);
    XTestFakeButtonEvent(host, 1, True, CurrentTime);
    XTestFakeMotionEvent(host, 0, 30 + 40, 40 + 30, CurrentTime);
    XTestFakeButtonEvent(host, 1, False, CurrentTime);
    XTestFakeMotionEvent(host, 0, 30 + 50, 40 + 50, CurrentTime);
    XSync(host, False);
    frame->idleFrame();
    EXPECT_EQ(log, (Log{"knob down 30,25", "knob moved 40,30", "knob up 40,30"}));
    frame->closeFrame();
}

TEST_F(X11Embedding, KeyboardFocusIsHeldOnlyWhileTextIsEntered) {
    const Window parent = makeParent(0, 0, 100, 100);
    CFrame* frame =
        new CFrame({0, 0, 100, 100}, handle(parent), &editor, KYTGUI::createPlatformWindow);
    auto* field = new ProbeView(log, "field", ViewRect{0, 0, 50, 20});
    frame->addChild(field);
    frame->idleFrame();
    XSync(host, False);
    // The focus before text input must belong to some window other than the child, so its return
    // can be checked.
    Window before = None, focus = None;
    int revert = 0;
    XGetInputFocus(host, &before, &revert);
    ASSERT_NE(before, childOf(frame));

    // The log is cleared after both calls, so only the key events are compared.
    frame->setFocusView(field);
    frame->beginTextInput(field);
    log.clear();
    XGetInputFocus(host, &focus, &revert);
    EXPECT_EQ(focus, childOf(frame));

    // A press and release of Return while the child has the focus. The frame hands them to the
    // focus view as "key" and "keyup".
    XTestFakeKeyEvent(host, XKeysymToKeycode(host, XK_Return), True, CurrentTime);
    XTestFakeKeyEvent(host, XKeysymToKeycode(host, XK_Return), False, CurrentTime);
    XSync(host, False);
    frame->idleFrame();
    EXPECT_EQ(log, (Log{"field key", "field keyup"}))
        << "keys reach the frame while it has the focus";

    // Ending text input gives the X focus back to the window that held it before.
    frame->endTextInput(field);
    XGetInputFocus(host, &focus, &revert);
    EXPECT_EQ(focus, before) << "given back";
    frame->closeFrame();
}

TEST_F(X11Embedding, ParentDestroyedBeforeTheEditorClosesLeavesTheHostRunning) {
    // Static because a lambda that converts to the plain function pointer XErrorHandler cannot
    // capture anything.
    static int hostErrors = 0;
    const XErrorHandler hostHandler = [](Display*, XErrorEvent*) {
        ++hostErrors;
        return 0;
    };
    // The host's handler is installed here. Any X errors the frame causes on the destroyed window
    // must not reach it.
    const XErrorHandler previous = XSetErrorHandler(hostHandler);
    // With an idle in between, the frame sees DestroyNotify and marks its window as gone before
    // closing. Without one, closeFrame meets the vanished window directly.
    for (bool idleInBetween : {true, false}) {
        const Window parent = makeParent(0, 0, 100, 100);
        CFrame* frame =
            new CFrame({0, 0, 100, 100}, handle(parent), &editor, KYTGUI::createPlatformWindow);
        frame->addChild(new ProbeView(log, "v", ViewRect{0, 0, 10, 10}));
        frame->idleFrame();

        XDestroyWindow(host, parent);
        XSync(host, False);
        // Marking the frame dirty asks for a repaint, so the idles that follow would draw into the
        // destroyed window.
        frame->markDirty();
        if (idleInBetween) {
            frame->idleFrame(); // sees DestroyNotify
            EXPECT_FALSE(frame->platformWindow()->isAlive());
            frame->idleFrame();
        }
        frame->closeFrame(); // destroys a window that may already be gone
    }
    // XSetErrorHandler returns the handler it replaces. This both restores the previous handler
    // and checks that the host's handler was still the current one.
    EXPECT_EQ(XSetErrorHandler(previous), hostHandler) << "the host's handler is back in place";
    EXPECT_EQ(hostErrors, 0) << "our errors never reached the host";
}

TEST_F(X11Embedding, OpeningOnAMissingParentFailsCleanly) {
    const Window parent = makeParent(0, 0, 10, 10);
    XDestroyWindow(host, parent);
    XSync(host, False);
    // The id names a window that no longer exists. The frame then has no platform window, yet
    // idleFrame and closeFrame must still be callable.
    CFrame* frame =
        new CFrame({0, 0, 10, 10}, handle(parent), &editor, KYTGUI::createPlatformWindow);
    EXPECT_EQ(frame->platformWindow(), nullptr);
    frame->idleFrame();
    frame->closeFrame();
}

TEST_F(X11Embedding, ResizingWalksUpTheWindowsHoldingTheEditor) {
    // top-level > holder > parent > editor; each holder is larger by the border it draws.
    const struct {
        int holderBorder;
        int holderWidth; // after resizing the editor to 300 x 150
        int topWidth;
    } cases[] = {
        {10, 318, 322},
        {100, 308, 312}, // beyond 80 pixels of border the walk stops: both keep their size
    };
    for (const auto& c : cases) {
        // For a border of 10, top is 222 x 122. holder at (2,2) is 208 + border wide. parent at
        // (4,4) is 208 x 108, and the editor inside it is 200 x 100.
        const Window top =
            makeParent(0, 0, 222 + (c.holderBorder - 10), 122 + (c.holderBorder - 10));
        const Window holder = XCreateSimpleWindow(host, top, 2, 2, 208 + c.holderBorder,
                                                  108 + c.holderBorder, 0, 0, 0);
        const Window parent = XCreateSimpleWindow(host, holder, 4, 4, 208, 108, 0, 0, 0);
        XMapSubwindows(host, top);
        XMapSubwindows(host, holder);
        XSync(host, False);
        CFrame* frame =
            new CFrame({0, 0, 200, 100}, handle(parent), &editor, KYTGUI::createPlatformWindow);
        // The editor grows by 100 x 50, so parent goes from 208 to 308. With a border of 10,
        // holder goes from 218 to 318 and top from 222 to 322. With a border of 100, holder keeps
        // 308 and top keeps 222 + 90 = 312.
        frame->platformWindow()->resizeWithParents(300, 150);
        frame->idleFrame();
        XSync(host, False);
        auto width = [this](Window w) {
            XWindowAttributes a{};
            XGetWindowAttributes(host, w, &a);
            return a.width;
        };
        EXPECT_EQ(width(childOf(frame)), 300) << c.holderBorder;
        EXPECT_EQ(width(parent), 308) << c.holderBorder;
        EXPECT_EQ(width(holder), c.holderWidth) << c.holderBorder;
        EXPECT_EQ(width(top), c.topWidth) << c.holderBorder;
        frame->closeFrame();
        // Destroying the top-level window also destroys holder and parent before the next case.
        XDestroyWindow(host, top);
    }
}

TEST_F(X11Embedding, TwoEditorsInOneProcessStayApart) {
    // The two parents lie side by side, at x 0 and x 200 on the root.
    const Window firstParent = makeParent(0, 0, 100, 100);
    const Window secondParent = makeParent(200, 0, 100, 100);
    CFrame* first =
        new CFrame({0, 0, 100, 100}, handle(firstParent), &editor, KYTGUI::createPlatformWindow);
    CFrame* second =
        new CFrame({0, 0, 100, 100}, handle(secondParent), &editor, KYTGUI::createPlatformWindow);
    first->addChild(new ProbeView(log, "first", ViewRect{0, 0, 100, 100}));
    second->addChild(new ProbeView(log, "second", ViewRect{0, 0, 100, 100}));
    first->idleFrame();
    second->idleFrame();

    // Root (210,20) lands in the second parent at (10,20). The first frame is idled first, to show
    // it does not take the second frame's events.
    click(210, 20);
    first->idleFrame();
    second->idleFrame();
    // The idles now run in the opposite order for a click inside the first frame.
    click(50, 60);
    second->idleFrame();
    first->idleFrame();
    EXPECT_EQ(log,
              (Log{"second down 10,20", "second up 10,20", "first down 50,60", "first up 50,60"}));

    first->closeFrame();
    log.clear();
    // Once the first frame is closed, the second still gets its clicks: root (220,30) becomes
    // (20,30).
    click(220, 30);
    second->idleFrame();
    EXPECT_EQ(log, (Log{"second down 20,30", "second up 20,30"}));
    second->closeFrame();
}

} // namespace
} // namespace KYTGUI::Test
