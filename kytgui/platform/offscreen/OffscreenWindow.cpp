// Offscreen presentation: painting into the image is all there is to show.
#include "kytgui/platform/offscreen/OffscreenWindow.h"

namespace KYTGUI {

OffscreenWindow::OffscreenWindow(IPlatformFrame& frame, double width, double height)
    : frame_(frame), image_(width, height, 1) {}

void OffscreenWindow::present() {
    CairoRegion painted = image_.render(frame_);
    cairo_rectangle_int_t extents{};
    cairo_region_get_extents(painted.get(), &extents);
    lastPainted_ = {double(extents.x), double(extents.y), double(extents.x + extents.width),
                    double(extents.y + extents.height)};
}

} // namespace KYTGUI
