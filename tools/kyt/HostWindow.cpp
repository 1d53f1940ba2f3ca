// kyt's top-level X11 window for a plug-in's editor.
#include "tools/kyt/HostWindow.h"

#include "protocol/host/KytError.h"
#include "tools/kyt/XImagePng.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <poll.h>

namespace kyt {
namespace {

// Xlib keeps one error handler per process. kyt's counts errors instead of ending the
// process, so that a window that vanished or cannot be read back is reported as such; the
// plug-in's toolkit traps its own display's errors on top of it.
int errorCount = 0;

int countError(Display*, XErrorEvent*) {
    ++errorCount;
    return 0;
}

XErrorHandler previousHandler = nullptr;

// Largest side an editor may ask for: X11 sizes are 16-bit.
constexpr std::int32_t kLargestSide = 32767;

bool plausibleSize(std::int32_t width, std::int32_t height) {
    return width >= 1 && height >= 1 && width <= kLargestSide && height <= kLargestSide;
}

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

} // namespace

HostWindow::HostWindow() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        throw KytError("no X display to open the editor on (DISPLAY is not set)");
    display_ = XOpenDisplay(name);
    if (display_ == nullptr)
        throw KytError(std::string("cannot open the X display \"") + name + "\"");
    previousHandler = XSetErrorHandler(countError);
    deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
}

HostWindow::~HostWindow() {
    if (window_ != 0 && !destroyed_)
        XDestroyWindow(display_, window_);
    XSync(display_, False);
    XSetErrorHandler(previousHandler);
    XCloseDisplay(display_);
}

void HostWindow::create(const std::string& title, std::int32_t width, std::int32_t height) {
    if (!plausibleSize(width, height))
        throw KytError("the editor asks for a window of " + std::to_string(width) + "x" +
                       std::to_string(height) + " pixels");
    const int errorsBefore = errorCount;
    const int screen = DefaultScreen(display_);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display_, screen);
    attributes.event_mask = StructureNotifyMask;
    window_ =
        XCreateWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel | CWEventMask, &attributes);

    XStoreName(display_, window_, title.c_str());
    // Window managers show the UTF-8 title when there is one; WM_NAME is Latin-1.
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    char resourceName[] = "kyt";
    char resourceClass[] = "Kyt";
    XClassHint classHint{resourceName, resourceClass};
    XSetClassHint(display_, window_, &classHint);
    Atom deleteWindow = deleteWindow_;
    XSetWMProtocols(display_, window_, &deleteWindow, 1);
    fixSize(width, height);

    XMapWindow(display_, window_);
    XSync(display_, False);
    if (errorCount != errorsBefore)
        throw KytError("the X server refused a window of " + std::to_string(width) + "x" +
                       std::to_string(height) + " pixels");
}

void* HostWindow::editorParent() const {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
}

// The editor has the size it asks for, so the user is not offered to drag the window larger.
void HostWindow::fixSize(std::int32_t width, std::int32_t height) {
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(display_, window_, &hints);
}

bool HostWindow::pumpEvents() {
    while (!closed_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.xany.window != window_)
            continue;
        if (event.type == ClientMessage && event.xclient.message_type == protocols_ &&
            static_cast<unsigned long>(event.xclient.data.l[0]) == deleteWindow_)
            closed_ = true;
        else if (event.type == DestroyNotify)
            closed_ = destroyed_ = true; // by another client: nothing left for us to destroy
    }
    return closed_;
}

void HostWindow::waitForEvents(int ms) {
    // Events read along with an earlier reply wait in Xlib's queue, not on the socket.
    if (XQLength(display_) > 0 || ms <= 0)
        return;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    // EINTR from SIGINT or SIGTERM simply ends the wait.
    ::poll(&connection, 1, ms);
}

bool HostWindow::resizeEditorWindow(std::int32_t width, std::int32_t height) {
    if (destroyed_ || window_ == 0 || !plausibleSize(width, height))
        return false;
    const int errorsBefore = errorCount;
    fixSize(width, height);
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
    return errorCount == errorsBefore;
}

void HostWindow::writeScreenshot(const std::string& path) {
    if (closed_)
        throw KytError("the window was closed before the screenshot");
    const int errorsBefore = errorCount;
    XSync(display_, False);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window_, &attributes) || attributes.map_state != IsViewable)
        throw KytError("the editor's window is not shown on the display, so it cannot be captured");
    // The window's area on screen, the editor's child window included.
    std::unique_ptr<XImage, ImageDeleter> image(
        XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap));
    if (!image || errorCount != errorsBefore)
        throw KytError("cannot read the editor's window back from the X server (is part of it "
                       "off screen?)");
    writeImagePng(*image, *attributes.visual, path);
}

} // namespace kyt
