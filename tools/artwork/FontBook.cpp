// Exact fontconfig matches turned into cairo font faces.
#include "tools/artwork/FontBook.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <stdexcept>
#include <string>
#include <strings.h>

namespace Artwork {
namespace {

// A family, weight and slant in fontconfig's own constants, which a match must meet exactly.
struct Wanted {
    const char* family;
    int weight;
    int slant;
};

// Indexed by Typeface. The Debian packages fonts-dejavu-extra and fonts-liberation2 carry them.
constexpr std::array<Wanted, 4> kWanted{{
    {"DejaVu Sans Condensed", FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
    {"DejaVu Sans Condensed", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
    {"Liberation Sans", FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
    {"Liberation Serif", FC_WEIGHT_BOLD, FC_SLANT_ITALIC},
}};

struct PatternRelease {
    void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternRelease>;

// A matched font may list several family names, so each one is compared, ignoring case.
bool hasFamily(FcPattern* pattern, const char* family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(value), family) == 0)
            return true;
    return false;
}

FontFacePtr findFace(const Wanted& wanted) {
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, wanted.weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, wanted.slant);
    // Configuration and default substitutions fill in the pattern before matching, as fontconfig
    // needs.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    int weight = 0;
    int slant = 0;
    if (!match || !hasFamily(match.get(), wanted.family) ||
        FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) != FcResultMatch ||
        FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant) != FcResultMatch ||
        weight != wanted.weight || slant != wanted.slant)
        throw std::runtime_error(std::string("font not installed: ") + wanted.family +
                                 (wanted.weight == FC_WEIGHT_BOLD ? " Bold" : "") +
                                 (wanted.slant == FC_SLANT_ITALIC ? " Italic" : ""));
    // The face is built from the matched pattern, so cairo loads the very file that was checked.
    FontFacePtr face(cairo_ft_font_face_create_for_pattern(match.get()));
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot load font ") + wanted.family);
    return face;
}

} // namespace

// Fontconfig starts first; every face is loaded here, so a missing font fails at construction
// instead of at the first text, and faces_ keeps kWanted's order.
FontBook::FontBook() {
    if (!FcInit())
        throw std::runtime_error("fontconfig cannot start");
    for (std::size_t i = 0; i < kWanted.size(); ++i)
        faces_[i] = findFace(kWanted[i]);
}

} // namespace Artwork
