// Every picture of the synthesizer's editor, saved under the files its UI description names.
#pragma once

#include "tools/artwork/Bitmap.h"
#include "tools/artwork/UiLayout.h"

#include <vector>

namespace Artwork {

// One bitmap per entry of the description's "bitmaps" section, in its order. Throws when the
// section names a bitmap this generator does not know, or does not name each one exactly once.
std::vector<Bitmap> drawTarskArtwork(const UiLayout& layout, const FontBook& fonts);

} // namespace Artwork
