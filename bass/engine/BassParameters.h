// Ostrel's six parameters, stated once: title, unit, default, MIDI controller, steps and how a
// value reads as text and back. The plug-in, the controller handling, the editor and the tools
// that describe the bass read this table; it needs nothing of the plug-in class.
#pragma once

#include "bass/engine/BassParameterNumber.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// How a value 0..1 shows as text, and how typed text reads back.
enum class BassValueText {
    percent,     // whole percent, truncated: "0" to "100"
    lossPercent, // 100 less that percent: how much the string loses (Damper, Release)
    decibels,    // 20 log10(value), "-oo" at 0; typed as whole decibels -96 to 0
};

struct BassParameterInfo {
    std::int32_t number; // BassParameterNumber, the same as the row's index
    const char* title;
    const char* unit;
    float defaultValue;      // 0..1, what a new program holds
    std::int32_t controller; // the MIDI controller that plays it, or kNoBassController
    std::int32_t steps;      // 0: continuous
    BassValueText text;
};

inline constexpr std::int32_t kNoBassController = -1;
// Value texts are at most this many characters; the buffer needs one more byte.
inline constexpr std::int32_t kBassValueTextLength = 5;

// Pick is 0.3333, not a third: hosts that saved programs rely on the exact value.
inline constexpr std::array<BassParameterInfo, BassParameterNumber::kCount> kBassParameters = {{
    {BassParameterNumber::kDamper, "Damper", "", 0.1f, 102, 0, BassValueText::lossPercent},
    {BassParameterNumber::kPickUp, "PickUp", "", 0.75f, 101, 0, BassValueText::percent},
    {BassParameterNumber::kPick, "Pick", "", 0.3333f, 100, 0, BassValueText::percent},
    {BassParameterNumber::kRelease, "Release", "", 0.98f, 103, 0, BassValueText::lossPercent},
    {BassParameterNumber::kShape, "Shape", "", 0.0f, 104, 0, BassValueText::percent},
    {BassParameterNumber::kVolume, "Volume", "dB", 0.8f, kNoBassController, 0,
     BassValueText::decibels},
}};

[[nodiscard]] constexpr bool isBassParameter(std::int32_t number) noexcept {
    return number >= 0 && number < BassParameterNumber::kCount;
}

// The parameter a MIDI controller number plays, or -1.
[[nodiscard]] constexpr std::int32_t bassParameterForController(std::int32_t controller) noexcept {
    for (const BassParameterInfo& parameter : kBassParameters)
        if (parameter.controller != kNoBassController && parameter.controller == controller)
            return parameter.number;
    return -1;
}

// The text a value 0..1 of parameter number shows: at most kBassValueTextLength characters and
// a terminator; an empty text for a number that is no parameter.
void formatBassValue(std::int32_t number, float value, char* text) noexcept;

// The value 0..1 typed text sets, read as the value text shows it: a whole number (leading space
// and a sign allowed, reading stops at the first other character), in percent (for Damper and
// Release the shown inverse) or in decibels. Nothing when it is out of range or number is no
// parameter.
[[nodiscard]] std::optional<float> parseBassValue(std::int32_t number,
                                                  std::string_view text) noexcept;
