// Every picture of the bass editor, placed from its constant control table.
#pragma once

#include "tools/artwork/Bitmap.h"

#include <vector>

namespace Artwork {

// The six bitmaps: background, knob handle, pickup, pick, about and Random switch.
std::vector<Bitmap> drawOstrelArtwork(const FontBook& fonts);

} // namespace Artwork
