// The synthesizer's background, drawn around the positions of the UI description so every
// legend sits at its control.
#pragma once

#include "tools/artwork/Bitmap.h"
#include "tools/artwork/UiLayout.h"

namespace Artwork {

Bitmap drawTarskPanel(const UiLayout& layout, const FontBook& fonts, const std::string& file);

} // namespace Artwork
