// Chooses the window for a frame: a child of the host's X11 window, or offscreen without one.
#include "kytgui/platform/PlatformWindowFactory.h"

#include "kytgui/platform/offscreen/OffscreenWindow.h"
#include "kytgui/platform/x11/X11Window.h"

#include <cstdint>

namespace KYTGUI {

std::unique_ptr<IPlatformWindow> createPlatformWindow(IPlatformFrame& frame, void* parentWindow,
                                                      double width, double height) {
    if (!parentWindow)
        return std::make_unique<OffscreenWindow>(frame, width, height);
    const auto parent = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parentWindow));
    return X11Window::open(frame, parent, width, height);
}

PlatformWindowFactory offscreenWindowFactory(double scale) {
    return [scale](IPlatformFrame& frame, void*, double width, double height) {
        return std::unique_ptr<IPlatformWindow>(
            std::make_unique<OffscreenWindow>(frame, width, height, scale));
    };
}

} // namespace KYTGUI
