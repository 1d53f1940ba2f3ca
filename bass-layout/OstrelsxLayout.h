// The bass editor's fixed layout: its control rows, the control extents that no bitmap gives, and
// the six pictures with the sizes they are painted at. Plain data below both the editor and the
// artwork generator, so the picture always has its knob seats and boxes where the controls sit.
#pragma once

#include "bass/engine/BassParameterNumber.h"

#include <cstdint>

namespace Ostrelsx {

// One control: tag (a parameter 0..5, or one of the tags below), kind, and the top-left corner in
// editor pixels. The table ends at the first row whose tag is negative.
struct BassControlRow {
    std::int32_t tag;
    std::int32_t kind;
    std::int32_t x;
    std::int32_t y;
};

// What a row creates. Kind 3 is unused.
namespace ControlKind {
inline constexpr std::int32_t kKnob = 0;
inline constexpr std::int32_t kPickupSlider = 1;
inline constexpr std::int32_t kDisplay = 2;
inline constexpr std::int32_t kPickSlider = 4;
inline constexpr std::int32_t kAboutArea = 5;
inline constexpr std::int32_t kRandomSwitch = 6;
} // namespace ControlKind

namespace Parameter = ::BassParameterNumber;

inline constexpr std::int32_t kAboutTag = 10000;
inline constexpr std::int32_t kRandomTag = 10001;

// The editor's controls, built in this order.
extern const BassControlRow bassControlTable[];

// Extents of the controls whose size is not read from a bitmap, in pixels.
inline constexpr std::int32_t kKnobSize = 27;
inline constexpr std::int32_t kKnobValueInset = 7; // the handle dot's track lies this far inside
inline constexpr std::int32_t kDisplayWidth = 25;
inline constexpr std::int32_t kDisplayHeight = 10;
inline constexpr std::int32_t kDisplayMaxCharacters = 6;
inline constexpr std::int32_t kPickupSliderWidth = 180;
inline constexpr std::int32_t kPickSliderWidth = 350;
inline constexpr std::int32_t kAboutWidth = 110;
inline constexpr std::int32_t kAboutHeight = 20;
inline constexpr std::int32_t kUpperStripHeight = 160; // the strip that holds the two sliders

// A picture the editor loads as a resource of type "DATA", and the size it is painted at.
struct BassBitmap {
    const char* resource;
    std::int32_t width;
    std::int32_t height;
};

// The build reads the file names from the definitions in OstrelsxLayout.cpp to draw and embed
// the pictures.
extern const BassBitmap kBackgroundBitmap;
extern const BassBitmap kKnobHandleBitmap;
extern const BassBitmap kPickupBitmap;
extern const BassBitmap kPickBitmap;
extern const BassBitmap kAboutBitmap;
extern const BassBitmap kSwitchBitmap; // two frames of 26 x 15

} // namespace Ostrelsx
