// The shared drawing and lookups of embedded pictures.
#include "tests/artwork/DrawnArtwork.h"

#include "resources/ResourceLookup.h"
#include "tools/artwork/OstrelArtwork.h"
#include "tools/artwork/TarskArtwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace ArtworkTest {
namespace {

Artwork::UiLayout embeddedLayout() {
    // Throws, since every Tarsk lookup needs the layout this description gives.
    const Resources::Entry* entry = Resources::find("DATA", "tarsk.uidesc");
    if (!entry)
        throw std::runtime_error("tarsk.uidesc is not embedded");
    return Artwork::UiLayout::parse(
        std::string_view(reinterpret_cast<const char*>(entry->data), entry->size));
}

DrawnArtwork* draw() {
    // Fonts and layout are built first, because both drawings use them through art.
    auto* art = new DrawnArtwork{Artwork::FontBook{}, embeddedLayout(), {}, {}};
    art->tarsk = Artwork::drawTarskArtwork(art->layout, art->fonts);
    art->ostrel = Artwork::drawOstrelArtwork(art->fonts);
    return art;
}

Decoded decodeResource(const char* type, std::string_view name) {
    const Resources::Entry* entry = Resources::find(type, name);
    // EXPECT_NE records the failure but lets the caller go on with an empty result.
    EXPECT_NE(entry, nullptr) << type << " resource " << name << " is not embedded";
    return entry ? decode(entry->bytes()) : Decoded{};
}

} // namespace

// Searches the synthesizer's bitmaps before the bass's and answers the first match.
const Artwork::Bitmap& DrawnArtwork::bitmap(std::string_view name) const {
    for (const auto* set : {&tarsk, &ostrel})
        for (const Artwork::Bitmap& b : *set)
            if (b.name == name)
                return b;
    throw std::runtime_error("no bitmap named " + std::string(name));
}

const DrawnArtwork& drawnArtwork() {
    // Drawn once, on the first call, and shared by every test; a draw that throws is retried on
    // the next call.
    static const std::unique_ptr<DrawnArtwork> art(draw());
    return *art;
}

Decoded embeddedTarsk(std::string_view name) {
    for (const Artwork::UiBitmap& b : drawnArtwork().layout.bitmaps())
        if (b.name == name)
            return decodeResource("PNG", b.path);
    ADD_FAILURE() << "the UI description names no bitmap " << name;
    return {};
}

Decoded embeddedOstrel(const char* resource) {
    return decodeResource("DATA", resource);
}

double luminance(Artwork::Rgba8 p) {
    // Weights of the BT.709 luma.
    return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
}

} // namespace ArtworkTest
