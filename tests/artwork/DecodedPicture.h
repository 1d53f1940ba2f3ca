// Pictures read back from the bytes of an embedded file, and what their headers say.
#pragma once

#include "tools/artwork/Image.h"

#include <cstdint>
#include <optional>
#include <span>

namespace ArtworkTest {

enum class Encoding { PngRgb, PngRgba, PngIndexed, Bmp24, Other };

struct Decoded {
    Encoding encoding = Encoding::Other;
    bool transparencyChunk = false; // an indexed PNG's tRNS
    std::optional<Artwork::Image> image;
};

// Reads a PNG through cairo or a 24-bit uncompressed BMP; image stays empty for anything else.
Decoded decode(std::span<const unsigned char> bytes);

} // namespace ArtworkTest
