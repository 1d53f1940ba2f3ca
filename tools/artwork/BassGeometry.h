// Where the parts of the bass picture lie, and its strings: shared by the background and by the
// pictures that slide over it, so the strings run on unbroken under and over them.
#pragma once

#include "bass-layout/OstrelsxLayout.h"
#include "tools/artwork/Canvas.h"

#include <array>

namespace Artwork::Bass {

constexpr Colour kCream = rgb(0xf1e6c8);
constexpr Colour kGold = rgb(0xe4c98e);
constexpr Colour kAccent = rgb(0xe0532c);
constexpr int kStrings = 4;
constexpr double kPickTipY = 42; // the plectrum's tip, from the top of its picture
constexpr double kBridgeX = 38;  // where the strings leave the saddles

// The control table's row of that tag and kind; throws when there is none.
const Ostrelsx::BassControlRow& row(std::int32_t tag, std::int32_t kind);

// The strings' centre lines in editor pixels, from the top string down.
std::array<double, kStrings> stringYs();

// Wound strings from left to right, `dy` moving them into another picture's coordinates.
void drawStrings(cairo_t* cr, double left, double right, double dy, bool withShadows);

} // namespace Artwork::Bass
