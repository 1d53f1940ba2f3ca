// One picture showing every bitmap at its own size with its name, for review.
#pragma once

#include "tools/artwork/Bitmap.h"

#include <vector>

namespace Artwork {

// Lays the bitmaps out in rows, each over a checkerboard so transparency shows, captioned with
// its name, file, size and frames.
Image drawContactSheet(const std::vector<const Bitmap*>& bitmaps, const FontBook& fonts);

} // namespace Artwork
