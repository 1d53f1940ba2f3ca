// The option menu's pop-up and the text field in a real X11 window, driven through XTest as a
// user would: the pointer, the buttons and the keyboard.
// GoogleTest (through the fixture) before Xlib, whose macros (None, Bool) would break it.
#include "kytgui/COptionMenu.h"
#include "kytgui/COptionMenuPopup.h"
#include "kytgui/CTextEdit.h"
#include "tests/kytgui/ControlFixture.h"

#include "kytgui/platform/x11/X11Window.h"
#include "tests/kytgui/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace KYTGUI::Test {
namespace {

// The host: its own connection and a window at the root's origin holding the editor, so root
// and editor coordinates agree.
class X11Controls : public ::testing::Test {
protected:
    // One Xvfb server serves every test in the suite. It is created here and deleted in
    // TearDownTestSuite.
    static void SetUpTestSuite() { server = new XvfbServer; }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        // An empty display name means XvfbServer could not start, so the test is skipped rather
        // than failed.
        if (server->display().empty())
            GTEST_SKIP() << "Xvfb could not be started";
        // DISPLAY points at the private server, so any code that opens the default display reaches
        // the same server as host.
        setenv("DISPLAY", server->display().c_str(), 1);
        host = XOpenDisplay(server->display().c_str());
        ASSERT_NE(host, nullptr);
        // The parent sits at the root's origin and has the frame's size of 300 x 200. XTest's root
        // coordinates can then be used directly as editor coordinates.
        parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 300, 200, 0, 0, 0);
        XMapWindow(host, parent);
        XSync(host, False);
        // The X window id travels as an opaque pointer-sized handle, and the frame creates its own
        // child window inside parent.
        frame = new CFrame({0, 0, 300, 200},
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent)), &editor,
                           KYTGUI::createPlatformWindow);
        ASSERT_NE(frame->platformWindow(), nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a skip or a failed ASSERT in SetUp, which is why frame and host
        // are checked for null. The frame is closed before its parent window is destroyed.
        if (frame)
            frame->closeFrame();
        if (host) {
            XDestroyWindow(host, parent);
            XCloseDisplay(host);
        }
    }

    Window child() const { return static_cast<X11Window*>(frame->platformWindow())->window(); }
    // What the user did reaches the editor at its next idle.
    void settle() {
        // The first XSync pushes the faked input to the server. idleFrame lets the frame handle
        // what is queued. The second XSync waits until the requests that handling produced have
        // been processed.
        XSync(host, False);
        frame->idleFrame();
        XSync(host, False);
    }
    void moveTo(int x, int y) {
        XTestFakeMotionEvent(host, 0, x, y, CurrentTime);
        settle();
    }
    void clickAt(int x, int y) {
        XTestFakeMotionEvent(host, 0, x, y, CurrentTime);
        // Button events carry no position, so the pointer is moved first and the press and release
        // of button 1 land where it is.
        XTestFakeButtonEvent(host, 1, True, CurrentTime);
        XTestFakeButtonEvent(host, 1, False, CurrentTime);
        settle();
    }
    // When shift is set, Shift_L is held around the key, so tap(XK_f, true) types a capital F.
    void tap(KeySym sym, bool shift = false) {
        const KeyCode shiftCode = XKeysymToKeycode(host, XK_Shift_L);
        const KeyCode code = XKeysymToKeycode(host, sym);
        if (shift)
            XTestFakeKeyEvent(host, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(host, code, True, CurrentTime);
        XTestFakeKeyEvent(host, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(host, shiftCode, False, CurrentTime);
        settle();
    }
    unsigned long screenPixel(int x, int y) {
        // Reads a single pixel of the frame's child window. Only the low 24 bits are kept, so
        // colors compare as 0xRRGGBB values such as 0x0000FF.
        XImage* image = XGetImage(host, child(), x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    Window inputFocus() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(host, &focus, &revert);
        return focus;
    }

    // Shared by the whole suite and set in SetUpTestSuite.
    static XvfbServer* server;
    Display* host = nullptr;
    Window parent = 0;
    Log log;
    // The editor and the listener write into the same log.
    RecordingEditor editor{log};
    RecordingListener listener{log};
    CFrame* frame = nullptr;
};

XvfbServer* X11Controls::server = nullptr;

TEST_F(X11Controls, OptionMenuPopsUpAndChoosesByMouseAndKeyboard) {
    auto* menu = new COptionMenu({10, 10, 80, 30}, &listener, 7);
    menu->setBackColor({0, 0, 255, 255});
    menu->setFontColor({255, 255, 255, 255});
    for (const char* name : {"Saw", "Square", "Pulse", "Noise", "Sine"})
        menu->addEntry(name);
    frame->addChild(menu);
    settle();

    // The click at (20,20) lies inside the menu's rectangle from 10,10 to 80,30, and it opens the
    // pop-up as the frame's modal view.
    clickAt(20, 20);
    auto* popup = dynamic_cast<COptionMenuPopup*>(frame->modalView());
    ASSERT_NE(popup, nullptr);
    // The probe point sits 3 pixels in from the right and top edges of row 2. It is inside the row
    // but away from its text, so it shows the row's background, the menu's blue.
    const ViewRect row2 = popup->rowRect(0, 2);
    const int rightX = int(row2.right) - 3;
    EXPECT_EQ(screenPixel(rightX, int(row2.top) + 3), 0x0000FFu) << "the pop-up is on screen";

    // Hovering makes row 2 the highlighted one, and the same pixel turns from blue to white.
    moveTo(rightX, int(row2.top) + 3);
    EXPECT_EQ(popup->highlighted(0), 2) << "the pointer hovering";
    EXPECT_EQ(screenPixel(rightX, int(row2.top) + 3), 0xFFFFFFu) << "and the highlight shows";

    // Down moves the highlight from 2 to 3. Return chooses it, closes the pop-up and sets the
    // menu's value to 3.
    tap(XK_Down);
    EXPECT_EQ(popup->highlighted(0), 3);
    tap(XK_Return);
    EXPECT_EQ(frame->modalView(), nullptr);
    EXPECT_EQ(menu->currentValue(), 3);

    clickAt(20, 20);
    ASSERT_NE(frame->modalView(), nullptr);
    // Escape closes the pop-up without going through a row.
    tap(XK_Escape);
    EXPECT_EQ(frame->modalView(), nullptr);
    clickAt(20, 20);
    const ViewRect row4 = dynamic_cast<COptionMenuPopup*>(frame->modalView())->rowRect(0, 4);
    // Clicking directly on row 4, 20 pixels in from its left edge, chooses it and closes the
    // pop-up in one step.
    clickAt(int(row4.left) + 20, int(row4.top) + 3);
    EXPECT_EQ(frame->modalView(), nullptr);
    EXPECT_EQ(menu->currentValue(), 4);
}

TEST_F(X11Controls, TextFieldTakesTypingWhileItHasTheKeyboard) {
    auto* name = new CTextEdit({10, 10, 150, 30}, &listener, 7, "Bass");
    auto* other = new CTextEdit({10, 50, 150, 70}, &listener, 8, "Lead");
    frame->addChild(name);
    frame->addChild(other);
    settle();
    // The focus before any editing must belong to some other window, so the test can later check
    // that it is handed back.
    const Window before = inputFocus();
    ASSERT_NE(before, child());

    // (50,20) lies inside the first field's rectangle from 10,10 to 150,30, and clicking there
    // starts editing it and moves the X keyboard focus to the child window.
    clickAt(50, 20);
    ASSERT_TRUE(name->isEditing());
    EXPECT_EQ(inputFocus(), child());
    // Shift+f, a, t, x and then BackSpace leave "Fat" in the editing field. The control's own
    // text() is checked only after Tab ends the edit.
    tap(XK_f, true);
    tap(XK_a);
    tap(XK_t);
    tap(XK_x);
    tap(XK_BackSpace);
    EXPECT_EQ(name->field()->text(), "Fat");
    // Tab stores "Fat" in the first field and moves editing on to the second.
    tap(XK_Tab);
    EXPECT_EQ(name->text(), "Fat");
    ASSERT_TRUE(other->isEditing());
    // End puts the cursor after "Lead", so the 2 makes "Lead2". Return ends editing and gives the
    // keyboard back.
    tap(XK_End);
    tap(XK_2);
    tap(XK_Return);
    EXPECT_EQ(other->text(), "Lead2");
    EXPECT_FALSE(other->isEditing());
    EXPECT_EQ(inputFocus(), before) << "the keyboard goes back to the host";

    // The typed z replaces all of "Lead2", so editing started by a click begins with the whole
    // text selected.
    clickAt(50, 60);
    ASSERT_TRUE(other->isEditing());
    tap(XK_z);
    // (250,150) lies inside the frame but outside both fields. Editing ends there and the typed
    // text is kept.
    clickAt(250, 150);
    EXPECT_FALSE(other->isEditing());
    EXPECT_EQ(other->text(), "z") << "a click elsewhere keeps the text";
}

} // namespace
} // namespace KYTGUI::Test
