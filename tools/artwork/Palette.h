// Reducing a picture to at most 256 colours for an indexed PNG.
#pragma once

#include "tools/artwork/Image.h"

#include <cstdint>
#include <vector>

namespace Artwork {

struct IndexedPixels {
    std::vector<Rgba8> palette;        // straight colours with their alpha
    std::vector<std::uint8_t> indices; // one per pixel, rows top to bottom
};

// Exact when the picture has no more than maxColours distinct colours (fully transparent pixels
// all count as one), otherwise a median cut weighted by how often each colour occurs.
IndexedPixels reduceToPalette(const Image& image, std::size_t maxColours = 256);

} // namespace Artwork
