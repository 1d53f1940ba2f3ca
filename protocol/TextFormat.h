// The number texts effects show to hosts: fixed eight-character precision, cut to the caller's
// length. Each writes at most maxLen characters and a terminator, so text must hold maxLen + 1
// bytes; a null text or a negative maxLen writes nothing.
#pragma once

#include <cstdint>

namespace KytPlugin {

// Eight characters of precision: 0 gives "0.000000", -6 gives "-6.00000"; "Huge!" past
// 99999999 (9999999 when negative).
void formatFloat(float value, char* text, std::int32_t maxLen) noexcept;

// 20 log10(gain) as formatFloat writes it; "-oo" for gain <= 0.
void formatDecibels(float gain, char* text, std::int32_t maxLen) noexcept;

// Decimal digits with a leading '-' when negative; "Huge!" from 100000000 up.
void formatInteger(std::int32_t value, char* text, std::int32_t maxLen) noexcept;

} // namespace KytPlugin
