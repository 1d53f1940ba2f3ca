// PNG through libpng's simplified interface; BMP written directly.
#include "tools/artwork/ImageFiles.h"

#include "tools/artwork/Palette.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace Artwork {
namespace {

// Every write failure goes through here, so messages read "cannot write <path>: <reason>".
[[noreturn]] void cannotWrite(const std::filesystem::path& file, const char* why) {
    throw std::runtime_error("cannot write " + file.string() + ": " + why);
}

// libpng's simplified writer wants the png_image zeroed, with only version, size and format set.
// With a row stride of 0 it reads rows as tightly packed, so the buffer must hold one byte per
// pixel when indexed, and three or four otherwise.
void writePng(const Image& image, bool indexed, const std::filesystem::path& file) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());

    std::vector<std::uint8_t> buffer;
    std::vector<std::uint8_t> colourMap;
    if (indexed) {
        // Each palette entry goes into colourMap as four bytes (red, green, blue, alpha), the
        // layout PNG_FORMAT_RGBA_COLORMAP reads. The indices become the pixel rows.
        IndexedPixels reduced = reduceToPalette(image);
        png.format = PNG_FORMAT_RGBA_COLORMAP;
        png.colormap_entries = static_cast<png_uint_32>(reduced.palette.size());
        for (const Rgba8& c : reduced.palette)
            colourMap.insert(colourMap.end(), {c.r, c.g, c.b, c.a});
        buffer = std::move(reduced.indices);
    } else {
        png.format = image.hasAlpha() ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        // Four bytes a pixel are reserved even for RGB, an upper bound that spares regrowth.
        buffer.reserve(static_cast<std::size_t>(image.width()) * image.height() * 4);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const Rgba8 p = image.pixel(x, y);
                buffer.insert(buffer.end(), {p.r, p.g, p.b});
                if (image.hasAlpha())
                    buffer.push_back(p.a);
            }
    }
    // The call returns zero on failure and leaves libpng's reason in png.message. The colour map
    // pointer is passed only for the indexed format.
    const int ok = png_image_write_to_file(&png, file.c_str(), 0, buffer.data(), 0,
                                           colourMap.empty() ? nullptr : colourMap.data());
    if (!ok)
        cannotWrite(file, png.message);
}

// Emits the low `bytes` bytes of value, lowest first: 0x1234 with bytes 2 gives 0x34, then 0x12.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void writeBmp(const Image& image, const std::filesystem::path& file) {
    if (image.hasAlpha())
        cannotWrite(file, "a 24-bit BMP cannot keep an alpha channel");
    // Rows are padded to a multiple of four bytes: width 5 takes 15 bytes, and (15 + 3) & ~3 gives
    // 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(image.width()) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(image.height());
    // A 14-byte file header and then a 40-byte info header, after which the pixels begin.
    constexpr std::uint32_t kHeaderBytes = 14 + 40;
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + pixelBytes);
    out.insert(out.end(), {'B', 'M'});
    putLittleEndian(out, kHeaderBytes + pixelBytes, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, kHeaderBytes, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, static_cast<std::uint32_t>(image.width()), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(image.height()), 4); // positive: bottom-up
    putLittleEndian(out, 1, 2);                                          // planes
    putLittleEndian(out, 24, 2);                                         // bits per pixel
    putLittleEndian(out, 0, 4);                                          // no compression
    putLittleEndian(out, pixelBytes, 4);
    putLittleEndian(out, 2835, 4); // 72 dots per inch, in dots per metre
    putLittleEndian(out, 2835, 4);
    // Zero palette colours used and zero important, as a 24-bit picture has no palette.
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 0, 4);
    // The picture's bottom row is written first, to match the positive height, with each pixel
    // stored as blue, green, red.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgba8 p = image.pixel(x, y);
            out.insert(out.end(), {p.b, p.g, p.r});
        }
        out.resize(out.size() + (rowBytes - static_cast<std::uint32_t>(image.width()) * 3), 0);
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(out.data()),
                 static_cast<std::streamsize>(out.size()));
    // Checked once after writing, so a file that could not be opened also lands here.
    if (!stream)
        cannotWrite(file, "write failed");
}

} // namespace

void writeImageFile(const Image& image, FileKind kind, const std::filesystem::path& file) {
    switch (kind) {
    case FileKind::Png:
        writePng(image, false, file);
        return;
    case FileKind::IndexedPng:
        writePng(image, true, file);
        return;
    case FileKind::Bmp:
        writeBmp(image, file);
        return;
    }
}

} // namespace Artwork
