// A font resolved lazily through the process-wide font cache.
#include "kytgui/CFont.h"

#include "kytgui/FontCache.h"
#include "kytgui/Utf8.h"

#include <string>

namespace KYTGUI {

// Keeps the family string by moving it and stores size and style as given; the font is not looked
// up here, only on the first call of cached().
CFont::CFont(std::string family, double size, std::int32_t style)
    : family_(std::move(family)), size_(size), style_(style) {}

// The first call stores the address of the FontCache entry in cached_, so later calls return that
// same entry without another lookup.
const CachedFont& CFont::cached() const {
    if (!cached_)
        cached_ = &FontCache::lookup(family_, style_, size_);
    return *cached_;
}

double CFont::ascent() const {
    return cached().ascent;
}
double CFont::descent() const {
    return cached().descent;
}
double CFont::lineHeight() const {
    return cached().lineHeight;
}

double CFont::stringWidth(std::string_view utf8) const {
    // The text is passed through toValidUtf8 before cairo measures it, and the result is the
    // advance width of the pen rather than the inked extent.
    const std::string text = toValidUtf8(utf8);
    cairo_text_extents_t extents{};
    cairo_scaled_font_text_extents(cached().scaled.get(), text.c_str(), &extents);
    return extents.x_advance;
}

} // namespace KYTGUI
