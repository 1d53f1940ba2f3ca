// Faces come from fontconfig's best match for family and style, opened through cairo's
// FreeType backend; sizes are cached on top so measuring text needs no drawing context.
#include "kytgui/FontCache.h"

#include "kytgui/CFont.h"

#include <cairo-ft.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace KYTGUI::FontCache {
namespace {

struct Key {
    std::string family;
    std::int32_t style;
    double size;
    bool operator<(const Key& o) const {
        return std::tie(family, style, size) < std::tie(o.family, o.style, o.size);
    }
};

// Only the weight and slant select a face; underline and strike-through are drawn lines.
CairoFontFace openFace(const std::string& family, std::int32_t style) {
    FcPatternHandle pattern(FcPatternCreate());
    // A failed pattern creation goes straight to the fallback face.
    if (pattern) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                            (style & kFontBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT,
                            (style & kFontItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // Config substitution and then default substitution fill in the values fontconfig needs
        // before FcFontMatch can choose a font.
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        FcPatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
        if (match) {
            CairoFontFace face(cairo_ft_font_face_create_for_pattern(match.get()));
            // A face whose status is not success falls through to the fallback below.
            if (cairo_font_face_status(face.get()) == CAIRO_STATUS_SUCCESS)
                return face;
        }
    }
    // A machine without any font configuration still draws something.
    return CairoFontFace(cairo_toy_font_face_create(
        "sans-serif", (style & kFontItalic) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        (style & kFontBold) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL));
}

std::unique_ptr<CachedFont> makeFont(const Key& key) {
    auto font = std::make_unique<CachedFont>();
    // Only the bold and italic bits reach face selection.
    font->face = openFace(key.family, key.style & (kFontBold | kFontItalic));
    cairo_matrix_t fontMatrix;
    cairo_matrix_t identity;
    // The font matrix scales glyphs to the key's size. The identity device matrix keeps
    // measurements in user units, and the default options are used.
    cairo_matrix_init_scale(&fontMatrix, key.size, key.size);
    cairo_matrix_init_identity(&identity);
    CairoFontOptions options(cairo_font_options_create());
    font->scaled.reset(
        cairo_scaled_font_create(font->face.get(), &fontMatrix, &identity, options.get()));
    cairo_font_extents_t extents{};
    // Ascent, descent and line height are read once here, so callers can measure without querying
    // cairo again.
    cairo_scaled_font_extents(font->scaled.get(), &extents);
    font->ascent = extents.ascent;
    font->descent = extents.descent;
    font->lineHeight = extents.height;
    return font;
}

struct Cache {
    std::mutex mutex;
    std::map<Key, std::unique_ptr<CachedFont>> fonts;
};

Cache& cache() {
    // A function-local static is built on first use, and C++ makes that first initialisation
    // thread-safe.
    static Cache instance;
    return instance;
}

} // namespace

const CachedFont& lookup(std::string_view family, std::int32_t style, double size) {
    Cache& c = cache();
    // Underline and strike-through bits are masked out, so a style that differs only in those
    // shares one entry.
    Key key{std::string(family), style & (kFontBold | kFontItalic), size};
    // The lock covers both the search and the creation, so each key's font is built only once,
    // with makeFont running under the lock.
    std::lock_guard lock(c.mutex);
    auto it = c.fonts.find(key);
    if (it == c.fonts.end())
        it = c.fonts.emplace(key, makeFont(key)).first;
    // The reference stays valid after the lock is released, because std::map nodes do not move and
    // this code never erases an entry.
    return *it->second;
}

bool familyInstalled(std::string_view family) {
    FcPatternHandle pattern(FcPatternCreate());
    // The object set asks fontconfig for the family property only.
    FcObjectSetHandle objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!pattern || !objects)
        return false;
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcFontSetHandle fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    // A null list or an empty one gives false; at least one installed font of that exact family
    // gives true.
    return fonts && fonts->nfont > 0;
}

} // namespace KYTGUI::FontCache
