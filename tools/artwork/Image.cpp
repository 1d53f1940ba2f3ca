// Cairo image surfaces and reading their premultiplied pixels back as straight colours.
#include "tools/artwork/Image.h"

#include <cstring>
#include <stdexcept>

namespace Artwork {

// The size must be positive. Cairo reports its own failures as a status on the surface it returns,
// not as a null pointer. surface_ already owns that surface, so it is released when the throw
// unwinds.
Image::Image(int width, int height, bool withAlpha)
    : width_(width), height_(height), withAlpha_(withAlpha),
      surface_(cairo_image_surface_create(withAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                          width, height)) {
    if (width <= 0 || height <= 0 || cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a picture of the requested size");
}

// cairo_create reports failure through the new context's status. The ContextPtr destroys the
// failed context as the exception leaves.
ContextPtr Image::context() const {
    ContextPtr context(cairo_create(surface_.get()));
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot draw into a picture");
    return context;
}

Rgba8 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel outside the picture");
    // Flushing makes any drawing cairo still holds land in memory before the bytes are read
    // directly.
    cairo_surface_flush(surface_.get());
    const unsigned char* row =
        cairo_image_surface_get_data(surface_.get()) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_.get());
    // Each pixel is one native-endian 32-bit word, so the shifts pick alpha, red, green and blue
    // from bits 24, 16, 8 and 0 whatever the byte order. RGB24 leaves the top byte unused, hence
    // alpha 255.
    std::uint32_t word;
    std::memcpy(&word, row + 4 * x, sizeof word);
    const auto channel = [&](int shift) { return (word >> shift) & 0xffu; };
    const std::uint32_t alpha = withAlpha_ ? channel(24) : 255u;
    if (alpha == 0)
        return {0, 0, 0, 0};
    // Cairo stores premultiplied colour; undo it with rounding.
    const auto straight = [&](int shift) {
        // Example: alpha 128 and stored red 64 give (64·255 + 64) / 128 = 128. The min keeps a
        // channel above its alpha from passing 255.
        return static_cast<std::uint8_t>(
            std::min(255u, (channel(shift) * 255u + alpha / 2) / alpha));
    };
    return {straight(16), straight(8), straight(0), static_cast<std::uint8_t>(alpha)};
}

} // namespace Artwork
