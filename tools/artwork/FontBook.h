// The typefaces the artwork prints with, found through fontconfig.
#pragma once

#include <cairo.h>

#include <array>
#include <memory>

namespace Artwork {

enum class Typeface {
    Label,      // panel labels and scales: condensed bold
    LabelLight, // small print: condensed regular
    Title,      // product names and section titles: bold sans
    Script,     // the bass's name: bold italic serif
};

struct FontFaceRelease {
    void operator()(cairo_font_face_t* face) const noexcept { cairo_font_face_destroy(face); }
};
using FontFacePtr = std::unique_ptr<cairo_font_face_t, FontFaceRelease>;

class FontBook {
public:
    // Finds every typeface; throws naming the family when one is not installed, since a stand-in
    // font would silently change every label's size and place.
    FontBook();

    cairo_font_face_t* face(Typeface typeface) const noexcept {
        return faces_[static_cast<std::size_t>(typeface)].get();
    }

private:
    std::array<FontFacePtr, 4> faces_;
};

} // namespace Artwork
