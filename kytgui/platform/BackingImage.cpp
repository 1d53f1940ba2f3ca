// A cairo image surface with the invalid region kept in device pixels, so partial repaints
// meet exactly at pixel edges at any scale.
#include "kytgui/platform/BackingImage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace KYTGUI {

// Rounds up so a partly covered last pixel still counts. The 1e-9 stops a product that lands a
// hair above a whole number from gaining a pixel: 100 at scale 1.25 gives ceil(125 - 1e-9) = 125,
// not 126. A negative length gives 0.
int devicePixels(double logical, double scale) {
    return std::max(0, static_cast<int>(std::ceil(logical * scale - 1e-9)));
}

// A scale of zero or less falls back to 1, so every later multiply and divide by scale_ stays
// finite.
BackingImage::BackingImage(double width, double height, double scale)
    : scale_(scale > 0 ? scale : 1), invalid_(cairo_region_create()) {
    resize(width, height);
}

void BackingImage::resize(double width, double height) {
    const int w = devicePixels(width, scale_);
    const int h = devicePixels(height, scale_);
    // The check needs an existing surface, so the constructor's call always creates the image,
    // even at 0 by 0.
    if (surface_ && w == pixelWidth_ && h == pixelHeight_)
        return;
    CairoSurface resized(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // Old pixels are copied at the origin; what falls outside the new size is dropped, and a grown
    // area keeps the new surface's initial contents.
    if (surface_) {
        CairoContext cr(cairo_create(resized.get()));
        cairo_set_source_surface(cr.get(), surface_.get(), 0, 0);
        cairo_paint(cr.get());
    }
    surface_ = std::move(resized);
    pixelWidth_ = w;
    pixelHeight_ = h;
    const cairo_rectangle_int_t bounds{0, 0, w, h};
    // Only trims the invalid region to the new bounds, so render never clips outside the image; an
    // area that growth uncovers is not invalidated here.
    cairo_region_intersect_rectangle(invalid_.get(), &bounds);
}

void BackingImage::invalidate(const ViewRect& logical) {
    // Floor on the near edges and ceil on the far ones covers every pixel the logical rect
    // touches. At scale 1.5, left 10.5 becomes floor(15.75) = 15 and right 20.2 becomes ceil(30.3)
    // = 31. The result is clamped to the image.
    const int left = std::max(0, static_cast<int>(std::floor(logical.left * scale_)));
    const int top = std::max(0, static_cast<int>(std::floor(logical.top * scale_)));
    const int right = std::min(pixelWidth_, static_cast<int>(std::ceil(logical.right * scale_)));
    const int bottom = std::min(pixelHeight_, static_cast<int>(std::ceil(logical.bottom * scale_)));
    // An empty rect, or one entirely outside the image, changes nothing.
    if (right <= left || bottom <= top)
        return;
    const cairo_rectangle_int_t rect{left, top, right - left, bottom - top};
    cairo_region_union_rectangle(invalid_.get(), &rect);
}

bool BackingImage::hasInvalidArea() const {
    return !cairo_region_is_empty(invalid_.get());
}

CairoRegion BackingImage::render(IPlatformFrame& frame) {
    // The fresh region goes in before drawing, so whatever onDraw invalidates lands in invalid_
    // for the next call instead of being wiped.
    CairoRegion painted = std::exchange(invalid_, CairoRegion(cairo_region_create()));
    if (cairo_region_is_empty(painted.get()))
        return painted;
    // Rect by rect, so views between two invalid areas are not drawn for nothing.
    CairoContext cr(cairo_create(surface_.get()));
    for (int i = 0, n = cairo_region_num_rectangles(painted.get()); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(painted.get(), i, &r);
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
        cairo_clip(cr.get());
        // The clip is set in device pixels before scaling; the scale then lets the frame draw in
        // logical units. At scale 2, r = {10, 4, 6, 8} reaches onDraw as {5, 2, 8, 6}.
        cairo_scale(cr.get(), scale_, scale_);
        frame.onDraw(cr.get(), {r.x / scale_, r.y / scale_, (r.x + r.width) / scale_,
                                (r.y + r.height) / scale_});
        // Undoes this rect's clip and scale before the next one.
        cairo_restore(cr.get());
    }
    // The context is destroyed before the flush, so the flush covers all of the drawing.
    cr.reset();
    cairo_surface_flush(surface_.get());
    return painted;
}

} // namespace KYTGUI
