// The bass editor's pictures in the order of its bitmap fields.
#include "tools/artwork/OstrelArtwork.h"

#include "tools/artwork/OstrelPictures.h"

namespace Artwork {

std::vector<Bitmap> drawOstrelArtwork(const FontBook& fonts) {
    std::vector<Bitmap> bitmaps;
    bitmaps.push_back(drawBassBackground(fonts));
    bitmaps.push_back(drawBassKnobHandle(fonts));
    bitmaps.push_back(drawBassPickup(fonts));
    bitmaps.push_back(drawBassPick(fonts));
    bitmaps.push_back(drawBassAbout(fonts));
    bitmaps.push_back(drawBassRandomSwitch(fonts, bitmaps.front().image));
    return bitmaps;
}

} // namespace Artwork
