// The editor's child window inside the host's X11 window, on a display connection of its own.
#pragma once

#include "kytgui/CairoHandles.h"
#include "kytgui/IPlatformWindow.h"
#include "kytgui/platform/BackingImage.h"
#include "kytgui/platform/x11/X11Input.h"

#include <X11/Xlib.h>

#include <memory>

namespace KYTGUI {

using DisplayHandle = std::unique_ptr<Display, FreeWith<XCloseDisplay>>;

// Drawing goes into image_: invalidate, scaleFactor and backingImage all forward to it, so the
// drawing surface and its scale belong to the backing image and not to the X window.
class X11Window : public IPlatformWindow {
public:
    // Null when the display cannot be opened or the parent window does not exist.
    [[nodiscard]] static std::unique_ptr<X11Window> open(IPlatformFrame& frame, Window parent,
                                                         double width, double height);
    ~X11Window() override;

    void pumpEvents() override;
    void invalidate(const ViewRect& rect) override { image_.invalidate(rect); }
    void present() override;
    void resize(double width, double height) override;
    void resizeWithParents(double width, double height) override;
    double scaleFactor() const override { return image_.scale(); }
    PointerState pointerState() const override;
    void setKeyboardFocus(bool take) override;
    cairo_surface_t* backingImage() const override { return image_.surface(); }
    bool isAlive() const override { return alive_; }

    Window window() const { return window_; }

private:
    // The constructor is private, so callers can get an instance only through open, which returns
    // null when it fails.
    X11Window(IPlatformFrame& frame, DisplayHandle display, Window parent, double width,
              double height, double scale);
    [[nodiscard]] bool create();
    void handleEvent(XEvent& event);
    void handleButton(const XButtonEvent& event);
    void handleKey(XKeyEvent& event);
    void copyToWindow(cairo_region_t* region);
    void forgetWindow();

    // Held by reference, so the frame must outlive this window.
    IPlatformFrame& frame_;
    // Members are destroyed in reverse order of declaration, so exposed_, image_ and
    // windowSurface_ are released before this connection is closed with XCloseDisplay.
    DisplayHandle display_;
    Window parent_;
    // Stays 0 until the child window exists; window() returns it unchecked.
    Window window_ = 0;
    CairoSurface windowSurface_;
    BackingImage image_;
    CairoRegion exposed_;
    DoubleClickDetector doubleClicks_;
    Window focusBefore_ = None;
    bool holdsFocus_ = false;
    // Starts false; isAlive reports it unchanged.
    bool alive_ = false;
};

} // namespace KYTGUI
