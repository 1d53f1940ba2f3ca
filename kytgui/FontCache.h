// Process-wide cache of cairo FreeType faces found through fontconfig, per family, style and
// size; and whether a family is installed at all.
#pragma once

#include "kytgui/CairoHandles.h"

#include <string_view>

namespace KYTGUI {

struct CachedFont {
    CairoFontFace face;
    CairoScaledFont scaled; // at the font's size, for measuring without a drawing context
    double ascent = 0;
    double descent = 0;
    double lineHeight = 0;
};

namespace FontCache {

// Never null: a family fontconfig does not know gets its closest substitute, as in any
// desktop program. Entries live as long as the process and may be used from any thread.
[[nodiscard]] const CachedFont& lookup(std::string_view family, std::int32_t style, double size);

// Asks fontconfig for the family itself, without substitution (so a metric-compatible alias
// does not count as the family).
[[nodiscard]] bool familyInstalled(std::string_view family);

} // namespace FontCache
} // namespace KYTGUI
