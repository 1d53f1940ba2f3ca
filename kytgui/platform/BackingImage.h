// The image a window shows: the frame paints into it what was invalidated, and the window
// copies it to the screen.
#pragma once

#include "kytgui/CairoHandles.h"
#include "kytgui/Geometry.h"
#include "kytgui/IPlatformWindow.h"

namespace KYTGUI {

class BackingImage {
public:
    // Logical size; the image has scale device pixels per logical pixel.
    BackingImage(double width, double height, double scale);

    // Keeps the pixels that still fit.
    void resize(double width, double height);
    void invalidate(const ViewRect& logical);
    bool hasInvalidArea() const;

    // Has the frame paint the invalid area and answers it in device pixels (empty when there
    // was nothing to paint). What the frame invalidates while painting waits for the next call.
    [[nodiscard]] CairoRegion render(IPlatformFrame& frame);

    cairo_surface_t* surface() const { return surface_.get(); }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double scale() const { return scale_; }
    // Where a device pixel of the image lies in the frame's logical coordinates: how windows
    // map the pointer positions they receive.
    ViewPoint logicalPoint(int x, int y) const { return {x / scale_, y / scale_}; }

private:
    double scale_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    CairoSurface surface_;
    CairoRegion invalid_;
};

// Device pixels covering a logical length.
int devicePixels(double logical, double scale);

} // namespace KYTGUI
