// An image read back from the X server, written out as a PNG file through cairo.
#include "tools/kyt/XImagePng.h"

#include "protocol/host/KytError.h"
#include "tools/kyt/OutputFile.h"

#include <X11/Xutil.h>
#include <cairo.h>

#include <bit>
#include <cstdint>
#include <memory>

namespace kyt {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// One colour channel of a pixel, scaled to 8 bits whatever the visual's depth.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    // A visual with no bits for a channel gives that channel zero.
    if (mask == 0)
        return 0;
    // Example: a 5-bit red mask 0xF800 gives shift 11 and bits 5, so value is 0..31.
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    // Masks of 8 bits or more keep only their top 8 bits; a 10-bit value drops its low 2.
    if (bits >= 8)
        return static_cast<std::uint32_t>(value >> (bits - 8));
    // Narrower channels are scaled with rounding: for 5 bits, 31 gives 255 and 16 gives (4080 +
    // 15) / 31 = 132.
    const unsigned long largest = (1UL << bits) - 1;
    return static_cast<std::uint32_t>((value * 255 + largest / 2) / largest);
}

// Passed to cairo as the closure, so the stream callback can reach the file and hand back the
// first KytError message.
struct PngWriter {
    OutputFile& file;
    std::string failure;
};

// Called by cairo, from C: nothing may be thrown through it.
cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
    auto& writer = *static_cast<PngWriter*>(closure);
    try {
        writer.file.write(data, length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const KytError& error) {
        writer.failure = error.what();
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

} // namespace

void writeImagePng(XImage& image, const Visual& visual, const std::string& path) {
    if (visual.c_class != TrueColor)
        throw KytError("the display's visual is not TrueColor, so its pixels cannot be saved");
    // RGB24 keeps each pixel in one 32-bit word with red in bits 16..23, which the loop below
    // fills.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height),
                    &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw KytError("no memory for a screenshot of " + std::to_string(image.width) + "x" +
                       std::to_string(image.height) + " pixels");
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Rows may be padded, so each row starts at y * stride, not y * width * 4.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(&image, x, y);
            row[x] = channel(pixel, visual.red_mask) << 16 |
                     channel(pixel, visual.green_mask) << 8 | channel(pixel, visual.blue_mask);
        }
    }
    // Tells cairo its pixel data was written directly, before it reads the surface.
    cairo_surface_mark_dirty(surface.get());

    OutputFile file(path, "an image");
    PngWriter writer{file, {}};
    const cairo_status_t status =
        cairo_surface_write_to_png_stream(surface.get(), writeChunk, &writer);
    // The writer's own message is reported first, because cairo only returns a generic write
    // error.
    if (!writer.failure.empty())
        throw KytError(writer.failure);
    if (status != CAIRO_STATUS_SUCCESS)
        throw KytError(path + ": cannot encode the screenshot (" + cairo_status_to_string(status) +
                       ")");
    // Reached only when encoding succeeded; every throw above leaves the file uncommitted.
    file.commit();
}

} // namespace kyt
