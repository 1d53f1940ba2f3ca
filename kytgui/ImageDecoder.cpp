// PNG through cairo's stream reader; BMP through stb_image, compiled in statically and limited
// to that one format.
#include "kytgui/ImageDecoder.h"

#include <climits>
#include <cstdint>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace KYTGUI {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The read position that cairo's stream callback advances; position never passes bytes.size(), so
// the subtraction in readBytes cannot wrap.
struct ByteCursor {
    std::span<const unsigned char> bytes;
    std::size_t position = 0;
};

// Cairo calls this for each chunk it wants. A request that reaches past the data fails the read,
// and cairo then leaves the surface in an error state.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<ByteCursor*>(closure);
    if (length > cursor->bytes.size() - cursor->position)
        return CAIRO_STATUS_READ_ERROR; // a truncated file ends as an error, not a wild read
    std::memcpy(data, cursor->bytes.data() + cursor->position, length);
    cursor->position += length;
    return CAIRO_STATUS_SUCCESS;
}

CairoSurface decodePng(std::span<const unsigned char> bytes) {
    ByteCursor cursor{bytes};
    // On failure cairo gives back an error surface rather than null, so the status check below is
    // what catches broken or truncated PNG data.
    CairoSurface image(cairo_image_surface_create_from_png_stream(readBytes, &cursor));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return image;
}

CairoSurface decodeBmp(std::span<const unsigned char> bytes) {
    // stb takes the length as an int, so larger buffers are refused before the cast.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks stb for four channels whatever the file holds, so the loop below can
    // always step 4 bytes per pixel.
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                          &height, &channels, 4);
    if (!rgba)
        return nullptr;
    CairoSurface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        stbi_image_free(rgba);
        return nullptr;
    }
    // Cairo wants a flush before its pixel memory is written directly, and mark_dirty afterwards.
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const stbi_uc* source = rgba + static_cast<std::ptrdiff_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, source += 4) {
            const std::uint32_t a = source[3];
            // Cairo's ARGB32 is premultiplied, so each colour is scaled by alpha with rounding:
            // red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            auto premultiplied = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            // Each pixel is one native-endian 32-bit word, with alpha in the top byte and then
            // red, green and blue, which is cairo's layout.
            row[x] = (a << 24) | (premultiplied(source[0]) << 16) |
                     (premultiplied(source[1]) << 8) | premultiplied(source[2]);
        }
    }
    cairo_surface_mark_dirty(image.get());
    stbi_image_free(rgba);
    return image;
}

} // namespace

CairoSurface decodeImage(std::span<const unsigned char> bytes) {
    // Only the leading magic bytes pick the decoder; any other input yields null.
    if (bytes.size() >= sizeof kPngSignature &&
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return decodePng(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return decodeBmp(bytes);
    return nullptr;
}

} // namespace KYTGUI
