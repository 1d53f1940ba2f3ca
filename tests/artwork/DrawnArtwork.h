// Both editors' pictures drawn once per test run, from the UI description the plug-in carries.
#pragma once

#include "tests/artwork/DecodedPicture.h"
#include "tools/artwork/Bitmap.h"
#include "tools/artwork/UiLayout.h"

#include <string_view>
#include <vector>

namespace ArtworkTest {

struct DrawnArtwork {
    Artwork::FontBook fonts;
    Artwork::UiLayout layout;
    std::vector<Artwork::Bitmap> tarsk;
    std::vector<Artwork::Bitmap> ostrel;

    // By the name the editor knows it by; fails the test when there is none.
    const Artwork::Bitmap& bitmap(std::string_view name) const;
};

const DrawnArtwork& drawnArtwork();

// The embedded file of a bitmap of either editor, decoded.
Decoded embeddedTarsk(std::string_view name);
Decoded embeddedOstrel(const char* resource);

// 0..255 brightness of a pixel, ignoring alpha.
double luminance(Artwork::Rgba8 p);

} // namespace ArtworkTest
