// The six pictures of the bass editor, one function each.
#pragma once

#include "tools/artwork/Bitmap.h"

namespace Artwork {

Bitmap drawBassBackground(const FontBook& fonts);
Bitmap drawBassKnobHandle(const FontBook& fonts);
Bitmap drawBassPickup(const FontBook& fonts);
Bitmap drawBassPick(const FontBook& fonts);
Bitmap drawBassAbout(const FontBook& fonts);
// Each frame starts as the background under the switch, which must be drawn first.
Bitmap drawBassRandomSwitch(const FontBook& fonts, const Image& background);

} // namespace Artwork
