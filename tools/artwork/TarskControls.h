// The synthesizer's control pictures: film strips, switches, buttons, digits, LED and handle.
#pragma once

#include "tools/artwork/Bitmap.h"

namespace Artwork {

// Each draws the named bitmap at its size and frame layout; `file` is the name it is saved as.
Bitmap drawDialStrip(const FontBook& fonts, const std::string& file);     // "knob"
Bitmap drawSelectorStrip(const FontBook& fonts, const std::string& file); // "knob_range_waveform"
Bitmap drawSlideSwitch(const FontBook& fonts, const std::string& name, const std::string& file,
                       int width, int frameHeight);
Bitmap drawDigits(const FontBook& fonts, const std::string& file);
Bitmap drawArrowButton(const FontBook& fonts, const std::string& name, const std::string& file,
                       bool up);
Bitmap drawPushButton(const FontBook& fonts, const std::string& file);
Bitmap drawLed(const FontBook& fonts, const std::string& file);
Bitmap drawSliderHandle(const FontBook& fonts, const std::string& file);

// The panel behind the digits shows this colour, so the gaps between digits disappear.
Colour digitWindowColour();

// Frame geometry the panel needs to match.
constexpr int kDialSize = 38;
constexpr int kSelectorSize = 52;
constexpr double kDialRadius = 15.5;
constexpr double kSelectorRadius = 21.5;
constexpr int kHandleVisibleHeight = 18; // the rows below lie outside the slider's view

} // namespace Artwork
