// The synthesizer's look: a dark brushed panel, cream legends, one warm accent.
#pragma once

#include "tools/artwork/Canvas.h"

namespace Artwork::TarskStyle {

constexpr Colour kPanelTop = rgb(0x26282c);
constexpr Colour kPanelBottom = rgb(0x1b1c1f);
constexpr Colour kHeader = rgb(0x0e0f11);
constexpr Colour kStripTop = rgb(0x18191c);
constexpr Colour kStripBottom = rgb(0x121315);
constexpr Colour kLegend = rgb(0xebe6da);
constexpr Colour kScale = rgb(0xa29e94);
constexpr Colour kAccent = rgb(0xe0532c);
// Used in pairs by the engrave helpers: a dark translucent line beside a faint light one reads as
// a cut in the metal.
constexpr Colour kEngraveDark = rgb(0x000000, 0.55);
constexpr Colour kEngraveLight = rgb(0xffffff, 0.07);
// Colours for the digit display: the window, lit segments and unlit segments.
constexpr Colour kDisplayWindow = rgb(0x150705);
constexpr Colour kSegmentLit = rgb(0xff6236);
constexpr Colour kSegmentDark = rgb(0x2d0f0a);

// kLabel is used for control legends, kScaleNumber (smaller and dimmer) for dial numbers, and
// kSectionTitle for section headings in the accent colour.
inline constexpr TextStyle kLabel{Typeface::Label, 7, kLegend, 0.25};
inline constexpr TextStyle kScaleNumber{Typeface::Label, 6, kScale, 0};
inline constexpr TextStyle kSectionTitle{Typeface::Title, 8, kAccent, 1.2};

} // namespace Artwork::TarskStyle
