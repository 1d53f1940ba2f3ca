// Decodes the bytes of a PNG (with alpha) or a 24- or 32-bit BMP into a cairo image.
#pragma once

#include "kytgui/CairoHandles.h"

#include <span>

namespace KYTGUI {

// A premultiplied ARGB32 image, or null when the bytes are no image this decoder reads.
[[nodiscard]] CairoSurface decodeImage(std::span<const unsigned char> bytes);

} // namespace KYTGUI
