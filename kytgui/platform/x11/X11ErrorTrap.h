// Catches the X errors of one display for a scope instead of letting Xlib's default handler end
// the host's process; errors of other displays go on to the handler that was installed before.
#pragma once

#include <X11/Xlib.h>

namespace KYTGUI {

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    // Synchronises first, so every error of the requests made in the scope is caught.
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Synchronises and answers whether any error arrived so far.
    [[nodiscard]] bool failed();
    // A BadWindow or BadDrawable arrived: a window of ours is gone.
    bool windowVanished() const { return windowVanished_; }

private:
    static int handle(Display* display, XErrorEvent* error);

    Display* display_;
    XErrorHandler previousHandler_;
    X11ErrorTrap* outer_;
    int errors_ = 0;
    bool windowVanished_ = false;
};

} // namespace KYTGUI
