// Xlib keeps one error handler per process: the trap swaps its own in for the scope and
// restores the previous one after.
#include "kytgui/platform/x11/X11ErrorTrap.h"

namespace KYTGUI {
namespace {

// The innermost trap of this thread; all toolkit code runs on the host's interface thread.
thread_local X11ErrorTrap* innermost = nullptr;

} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display)
    : display_(display), previousHandler_(XSetErrorHandler(&X11ErrorTrap::handle)),
      outer_(innermost) {
    innermost = this;
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display_, False);
    innermost = outer_;
    XSetErrorHandler(previousHandler_);
}

bool X11ErrorTrap::failed() {
    XSync(display_, False);
    return errors_ > 0;
}

int X11ErrorTrap::handle(Display* display, XErrorEvent* error) {
    for (X11ErrorTrap* trap = innermost; trap; trap = trap->outer_) {
        if (trap->display_ == display) {
            ++trap->errors_;
            if (error->error_code == BadWindow || error->error_code == BadDrawable)
                trap->windowVanished_ = true;
            return 0;
        }
    }
    // Not ours: the handler below the outermost trap decides.
    X11ErrorTrap* outermost = innermost;
    while (outermost && outermost->outer_)
        outermost = outermost->outer_;
    XErrorHandler below = outermost ? outermost->previousHandler_ : nullptr;
    return below ? below(display, error) : 0;
}

} // namespace KYTGUI
