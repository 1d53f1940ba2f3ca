// The synthesizer's about picture, shown over the whole editor.
#pragma once

#include "tools/artwork/Bitmap.h"
#include "tools/artwork/UiLayout.h"

namespace Artwork {

Bitmap drawTarskAbout(const UiLayout& layout, const FontBook& fonts, const std::string& file);

} // namespace Artwork
