// What an X11 window shows now, as a pixel reader for the bass picture's shape checks. Include
// after GoogleTest: Xlib's macros (None, Bool) would break it.
#pragma once

#include "tests/bass-editor/BassPictureShapes.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace basspicture {

inline PixelReader windowPixels(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return [](int, int) { return Rgb{0, 0, 0}; };
    std::shared_ptr<XImage> owned(image, [](XImage* i) { XDestroyImage(i); });
    return [owned](int x, int y) {
        const unsigned long p = XGetPixel(owned.get(), x, y);
        return Rgb{int((p & owned->red_mask) >> 16), int((p & owned->green_mask) >> 8),
                   int(p & owned->blue_mask)};
    };
}

} // namespace basspicture
