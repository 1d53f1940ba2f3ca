// The value syntaxes of UI description attributes: reading them from text and writing them back.
#pragma once

#include "kytgui/Geometry.h"
#include "kytgui/RgbaColor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KYTGUI::UIValues {

// "true" or "false"; anything else is no answer.
std::optional<bool> parseBool(std::string_view text);
// Base 10 over the leading digits (an optional sign first); none without a digit.
std::optional<std::int32_t> parseInteger(std::string_view text);
// Decimal with optional fraction and exponent; none when no number starts the text.
std::optional<double> parseNumber(std::string_view text);
// "x, y": exactly two parts.
std::optional<ViewPoint> parsePoint(std::string_view text);
// "left, top, right, bottom": exactly four parts.
std::optional<ViewRect> parseRect(std::string_view text);
// Items separated by commas, kept as written (no trimming).
std::vector<std::string> splitList(std::string_view text);
// "#rrggbb" (opaque) or "#rrggbbaa", exactly.
std::optional<RgbaColor> parseHexColor(std::string_view text);
// A control tag: 'abcd' as a four-character code, otherwise a decimal integer.
std::optional<std::int32_t> parseTag(std::string_view text);

std::string formatBool(bool value);
std::string formatNumber(double value); // six significant digits
std::string formatPoint(ViewPoint point);
std::string formatRect(const ViewRect& rect);
std::string formatHexColor(RgbaColor color); // always "#rrggbbaa"

} // namespace KYTGUI::UIValues
