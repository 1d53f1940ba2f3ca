// A picture being drawn: an owned cairo image surface, with or without an alpha channel.
#pragma once

#include "tools/artwork/PictureGeometry.h"

#include <cairo.h>

#include <memory>

namespace Artwork {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* context) const noexcept { cairo_destroy(context); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;

class Image {
public:
    // A fully transparent (or, without alpha, black) picture. Throws when cairo cannot make it.
    Image(int width, int height, bool withAlpha);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    bool hasAlpha() const noexcept { return withAlpha_; }
    cairo_surface_t* surface() const noexcept { return surface_.get(); }

    // A drawing context on the picture; draw, then let it go before reading pixels.
    ContextPtr context() const;

    // The pixel at (x, y) with straight alpha; opaque pictures answer alpha 255.
    Rgba8 pixel(int x, int y) const;

private:
    int width_;
    int height_;
    bool withAlpha_;
    SurfacePtr surface_;
};

} // namespace Artwork
