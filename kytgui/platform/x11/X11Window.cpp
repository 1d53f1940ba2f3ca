// X11 practice hosts rely on: CopyFromParent depth and visual, no background pixmap, the
// XEMBED mapped flag, Expose answered from the backing image, errors trapped instead of
// ending the host, DestroyNotify honoured, the keyboard focus only while text is entered.
// Never XInitThreads, never setlocale: the process belongs to the host.
#include "kytgui/platform/x11/X11Window.h"

#include "kytgui/platform/x11/X11ErrorTrap.h"
#include "kytgui/platform/x11/X11Keys.h"
#include "kytgui/platform/x11/XftScale.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace KYTGUI {
namespace {

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask;

// The border a chain resize may add before it gives up (the host's frame is no longer a
// plain border then).
constexpr int kMaxChainBorder = 80;
// Where the chain walk stops adding borders, as twice a classic dialog frame.
constexpr int kChainBorderLimit = 6;

struct ParentInfo {
    Window parent = 0;
    Window root = 0;
};

ParentInfo parentOf(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return {};
    if (children)
        XFree(children);
    return {parent, root};
}

bool isManagedTopLevel(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", True);
    if (wmState == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType,
                                          &type, &format, &items, &after, &data);
    if (data)
        XFree(data);
    return status == Success && type != None;
}

} // namespace

std::unique_ptr<X11Window> X11Window::open(IPlatformFrame& frame, Window parent, double width,
                                           double height) {
    DisplayHandle display(XOpenDisplay(nullptr));
    if (!display)
        return nullptr;
    const double scale = scaleFactorFromResources(XResourceManagerString(display.get()));
    std::unique_ptr<X11Window> window(
        new X11Window(frame, std::move(display), parent, width, height, scale));
    if (!window->create())
        return nullptr;
    return window;
}

X11Window::X11Window(IPlatformFrame& frame, DisplayHandle display, Window parent, double width,
                     double height, double scale)
    : frame_(frame), display_(std::move(display)), parent_(parent), image_(width, height, scale),
      exposed_(cairo_region_create()) {}

bool X11Window::create() {
    Display* display = display_.get();
    X11ErrorTrap trap(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None; // Expose is answered from the backing image
    attributes.event_mask = kEventMask;
    window_ = XCreateWindow(
        display, parent_, 0, 0, static_cast<unsigned>(std::max(1, image_.pixelWidth())),
        static_cast<unsigned>(std::max(1, image_.pixelHeight())), 0, CopyFromParent, InputOutput,
        CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    if (trap.failed()) {
        window_ = 0; // the parent does not exist: nothing was created
        return false;
    }
    // Hosts that follow the embedding protocol show the window only when it says "mapped".
    const Atom xembedInfo = XInternAtom(display, "_XEMBED_INFO", False);
    const long info[2] = {0, 1};
    XChangeProperty(display, window_, xembedInfo, xembedInfo, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);

    XWindowAttributes actual{};
    if (!XGetWindowAttributes(display, window_, &actual) || trap.failed())
        return false;
    windowSurface_.reset(cairo_xlib_surface_create(display, window_, actual.visual,
                                                   image_.pixelWidth(), image_.pixelHeight()));
    XMapWindow(display, window_);
    alive_ = !trap.failed();
    return alive_;
}

X11Window::~X11Window() {
    Display* display = display_.get();
    {
        X11ErrorTrap trap(display);
        setKeyboardFocus(false);
        windowSurface_.reset();
        // The parent may be gone already, taking this window with it: the trap keeps the
        // resulting BadWindow from ending the host.
        if (alive_ && window_)
            XDestroyWindow(display, window_);
    }
    display_.reset();
}

void X11Window::forgetWindow() {
    alive_ = false;
    holdsFocus_ = false;
    windowSurface_.reset();
}

void X11Window::pumpEvents() {
    Display* display = display_.get();
    X11ErrorTrap trap(display);
    // A round trip first, so that what the server did before this idle (a click, the parent
    // destroyed) is in the queue now.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handleEvent(event);
    }
    if (trap.windowVanished() && alive_) {
        forgetWindow();
        frame_.onWindowDestroyed();
    }
    if (!cairo_region_is_empty(exposed_.get())) {
        CairoRegion exposed = std::exchange(exposed_, CairoRegion(cairo_region_create()));
        copyToWindow(exposed.get());
    }
    XFlush(display);
}

void X11Window::handleEvent(XEvent& event) {
    if (event.xany.window != window_)
        return;
    switch (event.type) {
    case Expose: {
        const cairo_rectangle_int_t rect{event.xexpose.x, event.xexpose.y, event.xexpose.width,
                                         event.xexpose.height};
        cairo_region_union_rectangle(exposed_.get(), &rect);
        break;
    }
    case ButtonPress:
    case ButtonRelease:
        handleButton(event.xbutton);
        break;
    case MotionNotify: {
        // Only the latest of the moves queued right behind this one matters; a move after a
        // release must stay after it.
        Display* display = display_.get();
        while (XEventsQueued(display, QueuedAlready) > 0) {
            XEvent next;
            XPeekEvent(display, &next);
            if (next.type != MotionNotify || next.xany.window != window_)
                break;
            XNextEvent(display, &event);
        }
        if (alive_)
            frame_.onMouseMoved(image_.logicalPoint(event.xmotion.x, event.xmotion.y),
                                buttonStateFor(event.xmotion.state));
        break;
    }
    case KeyPress:
    case KeyRelease:
        handleKey(event.xkey);
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window_ && alive_) {
            forgetWindow();
            frame_.onWindowDestroyed();
        }
        break;
    default:
        break;
    }
}

void X11Window::handleButton(const XButtonEvent& event) {
    const ViewPoint where = image_.logicalPoint(event.x, event.y);
    // The mask describes the moment before the event.
    const ButtonState held = buttonStateFor(event.state);
    if (const float distance = wheelDistanceFor(event.button); distance != 0) {
        if (event.type == ButtonPress)
            frame_.onWheel(where, distance, held);
        return;
    }
    const ButtonState button = buttonBitFor(event.button);
    if (!button)
        return;
    if (event.type == ButtonPress) {
        ButtonState state = held | button;
        if (doubleClicks_.press(event.button, event.time, event.x, event.y))
            state |= kDoubleClick;
        frame_.onMouseDown(where, state);
    } else {
        frame_.onMouseUp(where, (held & ~kAllButtons) | button);
    }
}

void X11Window::handleKey(XKeyEvent& event) {
    KeySym sym = NoSymbol;
    char text[8];
    XLookupString(&event, text, sizeof text, &sym, nullptr);
    EditorKeyCode key;
    key.virtualKey = virtualKeyFor(sym);
    key.character = characterFor(sym);
    key.modifiers = keyModifiersFor(event.state);
    if (key.virtualKey == VirtualKey::none && key.character == 0)
        return;
    if (event.type == KeyPress)
        frame_.onKeyDown(key);
    else
        frame_.onKeyUp(key);
}

void X11Window::present() {
    CairoRegion painted = image_.render(frame_);
    if (!cairo_region_is_empty(painted.get()) && alive_) {
        X11ErrorTrap trap(display_.get());
        copyToWindow(painted.get());
        XFlush(display_.get());
    }
}

void X11Window::copyToWindow(cairo_region_t* region) {
    if (!alive_ || !windowSurface_)
        return;
    CairoContext cr(cairo_create(windowSurface_.get()));
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), image_.surface(), 0, 0);
    cairo_paint(cr.get());
    cr.reset();
    cairo_surface_flush(windowSurface_.get());
}

void X11Window::resize(double width, double height) {
    image_.resize(width, height);
    if (!alive_)
        return;
    X11ErrorTrap trap(display_.get());
    const int w = std::max(1, image_.pixelWidth());
    const int h = std::max(1, image_.pixelHeight());
    XResizeWindow(display_.get(), window_, static_cast<unsigned>(w), static_cast<unsigned>(h));
    cairo_xlib_surface_set_size(windowSurface_.get(), w, h);
}

void X11Window::resizeWithParents(double width, double height) {
    if (!alive_)
        return;
    Display* display = display_.get();
    X11ErrorTrap trap(display);
    const int newWidth = devicePixels(width, image_.scale());
    const int newHeight = devicePixels(height, image_.scale());
    auto outerSize = [display](Window w, int& outWidth, int& outHeight) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display, w, &a))
            return false;
        outWidth = a.width + 2 * a.border_width;
        outHeight = a.height + 2 * a.border_width;
        return true;
    };
    auto resizeTo = [display](Window w, int wide, int high) {
        XResizeWindow(display, w, static_cast<unsigned>(std::max(1, wide)),
                      static_cast<unsigned>(std::max(1, high)));
    };
    // Each holder grows by what it had around the child, until the root, a window the window
    // manager manages (it resizes its own frame) or an implausibly thick border.
    int dx = 0;
    int dy = 0;
    Window w = window_;
    while (dx != kChainBorderLimit && w) {
        const ParentInfo up = parentOf(display, w);
        if (!up.parent || up.parent == up.root || isManagedTopLevel(display, w))
            break;
        int childWidth = 0, childHeight = 0, parentWidth = 0, parentHeight = 0;
        if (!outerSize(w, childWidth, childHeight) ||
            !outerSize(up.parent, parentWidth, parentHeight))
            break;
        resizeTo(w, newWidth + dx, newHeight + dy);
        dx += parentWidth - childWidth;
        dy += parentHeight - childHeight;
        if (dx > kMaxChainBorder || dy > kMaxChainBorder)
            return;
        dx = std::max(dx, 0);
        dy = std::max(dy, 0);
        w = up.parent;
    }
    if (w)
        resizeTo(w, newWidth + dx, newHeight + dy);
}

PointerState X11Window::pointerState() const {
    if (!alive_)
        return {};
    X11ErrorTrap trap(display_.get());
    Window root = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display_.get(), window_, &root, &child, &rootX, &rootY, &x, &y, &mask))
        return {};
    return {image_.logicalPoint(x, y), buttonStateFor(mask)};
}

void X11Window::setKeyboardFocus(bool take) {
    if (!alive_ || take == holdsFocus_)
        return;
    Display* display = display_.get();
    X11ErrorTrap trap(display);
    if (take) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window_, &attributes) ||
            attributes.map_state != IsViewable)
            return; // focusing an unviewable window is an error
        int revert = 0;
        XGetInputFocus(display, &focusBefore_, &revert);
        XSetInputFocus(display, window_, RevertToParent, CurrentTime);
        holdsFocus_ = true;
        return;
    }
    holdsFocus_ = false;
    Window current = None;
    int revert = 0;
    XGetInputFocus(display, &current, &revert);
    // Give it back only if nobody took it meanwhile.
    if (current == window_)
        XSetInputFocus(display, focusBefore_ == None ? PointerRoot : focusBefore_, RevertToParent,
                       CurrentTime);
}

} // namespace KYTGUI
