// PNG headers by their chunks, pixels through cairo; BMP read directly.
#include "tests/artwork/DecodedPicture.h"

#include <cstring>
#include <string_view>

namespace ArtworkTest {
namespace {

// Reads a 4-byte big-endian value, as in a PNG chunk's length field.
std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

// Reads 1 to 4 bytes little-endian from the highest byte down: bytes 0x18 0x00 give 24.
std::uint32_t littleEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Cursor over the file's bytes for cairo's read callback.
struct Stream {
    std::span<const unsigned char> bytes;
    std::size_t at = 0;
};

// Refuses any read that would run past the end, rather than answering part of it.
cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* s = static_cast<Stream*>(closure);
    if (s->bytes.size() - s->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, s->bytes.data() + s->at, length);
    s->at += length;
    return CAIRO_STATUS_SUCCESS;
}

Decoded decodePng(std::span<const unsigned char> bytes) {
    Decoded d;
    // 33 bytes is the signature plus a complete IHDR chunk; byte 25 is IHDR's colour type.
    if (bytes.size() < 33)
        return d;
    const unsigned colourType = bytes[25];
    d.encoding = colourType == 2   ? Encoding::PngRgb
                 : colourType == 6 ? Encoding::PngRgba
                 : colourType == 3 ? Encoding::PngIndexed
                                   : Encoding::Other;
    // Walks the chunks by their lengths, each with 12 bytes of length, type and CRC around its
    // data, until fewer than 8 bytes remain.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = bigEndian(bytes.data() + at);
        const std::string_view type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        d.transparencyChunk = d.transparencyChunk || type == "tRNS";
        at += 12 + static_cast<std::size_t>(length);
    }
    Stream stream{bytes};
    // The pixels themselves are decoded by cairo, reading through readChunk.
    Artwork::SurfacePtr surface(cairo_image_surface_create_from_png_stream(readChunk, &stream));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return d;
    // cairo answers ARGB32 only for a picture with alpha; the copy is given the same kind.
    const bool alpha = cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32;
    Artwork::Image image(cairo_image_surface_get_width(surface.get()),
                         cairo_image_surface_get_height(surface.get()), alpha);
    Artwork::ContextPtr cr = image.context();
    // SOURCE replaces the target's pixels, alpha included, instead of blending onto them.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
    cairo_paint(cr.get());
    d.image.emplace(std::move(image));
    return d;
}

Decoded decodeBmp(std::span<const unsigned char> bytes) {
    Decoded d;
    // Accepts only a full 54-byte header, 24 bits per pixel, and compression 0.
    if (bytes.size() < 54 || littleEndian(&bytes[28], 2) != 24 || littleEndian(&bytes[30], 4) != 0)
        return d;
    const int width = static_cast<int>(littleEndian(&bytes[18], 4));
    const int height = static_cast<int>(littleEndian(&bytes[22], 4));
    const std::uint32_t offset = littleEndian(&bytes[10], 4);
    // Rows are padded to 4 bytes: width 13 needs 39 bytes, rounded up to 40.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    // A non-positive size, including a top-down BMP's negative height, or pixel data past the end
    // is refused.
    if (width <= 0 || height <= 0 || offset + rowBytes * height > bytes.size())
        return d;
    d.encoding = Encoding::Bmp24;
    Artwork::Image image(width, height, false);
    cairo_surface_t* surface = image.surface();
    // Flushed before its memory is written directly and marked dirty afterwards, as cairo
    // requires.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // The file stores its bottom row first, so image row y comes from file row height - 1 - y.
        const unsigned char* row = bytes.data() + offset + rowBytes * (height - 1 - y); // bottom-up
        for (int x = 0; x < width; ++x) {
            // The file's blue, green, red order is packed into an opaque 32-bit pixel in cairo's
            // native layout.
            const std::uint32_t word = 0xff000000u | (std::uint32_t{row[3 * x + 2]} << 16) |
                                       (std::uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, &word, 4);
        }
    }
    cairo_surface_mark_dirty(surface);
    d.image.emplace(std::move(image));
    return d;
}

} // namespace

Decoded decode(std::span<const unsigned char> bytes) {
    static constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 8-byte PNG signature or the "BM" mark chooses the reader; anything else decodes to an
    // empty result.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0)
        return decodePng(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return decodeBmp(bytes);
    return {};
}

} // namespace ArtworkTest
