// Offscreen presentation: painting into the image is all there is to show.
#include "kytgui/platform/offscreen/OffscreenWindow.h"

namespace KYTGUI {

OffscreenWindow::OffscreenWindow(IPlatformFrame& frame, double width, double height, double scale)
    : frame_(frame), image_(width, height, scale) {}

// Paints what was invalid, then records only the bounding box of the painted region in device
// pixels. An empty region has zero extents, so lastPainted_ becomes a zero rect.
void OffscreenWindow::present() {
    CairoRegion painted = image_.render(frame_);
    cairo_rectangle_int_t extents{};
    cairo_region_get_extents(painted.get(), &extents);
    lastPainted_ = {double(extents.x), double(extents.y), double(extents.x + extents.width),
                    double(extents.y + extents.height)};
}

// The device pixel is divided by the image's scale: at scale 2, (30, 10) reaches the frame as (15,
// 5).
std::int32_t OffscreenWindow::mouseDownAt(int x, int y, ButtonState state) {
    return frame_.onMouseDown(image_.logicalPoint(x, y), state);
}

std::int32_t OffscreenWindow::mouseMovedAt(int x, int y, ButtonState state) {
    return frame_.onMouseMoved(image_.logicalPoint(x, y), state);
}

std::int32_t OffscreenWindow::mouseUpAt(int x, int y, ButtonState state) {
    return frame_.onMouseUp(image_.logicalPoint(x, y), state);
}

} // namespace KYTGUI
