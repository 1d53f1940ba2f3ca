// Attribute value syntaxes of UI descriptions.
#include "kytgui/uidescription/UIValues.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace KYTGUI::UIValues {

namespace {

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// Reads the first two characters, and callers always pass exactly two.
std::optional<std::uint8_t> hexByte(std::string_view two) {
    auto high = hexDigit(two[0]);
    auto low = hexDigit(two[1]);
    if (!high || !low)
        return std::nullopt;
    return static_cast<std::uint8_t>(*high * 16 + *low);
}

} // namespace

// Only the exact lowercase words count, so "True" gives nullopt.
std::optional<bool> parseBool(std::string_view text) {
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    // strtol needs a terminated string; the copy also bounds what it reads.
    std::string copy(text);
    errno = 0;
    char* end = nullptr;
    // strtol skips leading blanks and stops at the first non-digit, so " 12px" gives 12. Only text
    // with no number at all gives nullopt.
    long value = std::strtol(copy.c_str(), &end, 10);
    if (end == copy.c_str())
        return std::nullopt;
    // Out-of-range values are clamped, not refused, so "99999999999" gives INT32_MAX. The bounds
    // check covers a 64-bit long and ERANGE a 32-bit one.
    if (errno == ERANGE || value > INT32_MAX || value < INT32_MIN)
        return value < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<std::int32_t>(value);
}

std::optional<double> parseNumber(std::string_view text) {
    std::string copy(text);
    char* end = nullptr;
    // As in parseInteger, a numeric prefix is enough, so "1.5em" gives 1.5.
    double value = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return std::nullopt;
    return value;
}

// There is always at least one item: "" gives one empty item and "a,,b" gives three. Items keep
// their blanks.
std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        items.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return items;
        start = comma + 1;
    }
}

namespace {

std::optional<std::vector<double>> parseNumbers(std::string_view text, std::size_t count) {
    std::vector<std::string> parts = splitList(text);
    // The count must match exactly. Blanks after the commas are fine because strtod skips leading
    // whitespace.
    if (parts.size() != count)
        return std::nullopt;
    std::vector<double> numbers;
    for (const std::string& part : parts) {
        auto number = parseNumber(part);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

} // namespace

std::optional<ViewPoint> parsePoint(std::string_view text) {
    auto n = parseNumbers(text, 2);
    if (!n)
        return std::nullopt;
    return ViewPoint{(*n)[0], (*n)[1]};
}

std::optional<ViewRect> parseRect(std::string_view text) {
    auto n = parseNumbers(text, 4);
    if (!n)
        return std::nullopt;
    return ViewRect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::optional<RgbaColor> parseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    // Alpha defaults to 255 for the seven-character form, so "#ff8000" gives 255, 128, 0, 255.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // The loop reads three byte pairs for seven characters and four for nine.
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        auto byte = hexByte(text.substr(1 + 2 * i, 2));
        if (!byte)
            return std::nullopt;
        bytes[i] = *byte;
    }
    return RgbaColor{bytes[0], bytes[1], bytes[2], bytes[3]};
}

std::optional<std::int32_t> parseTag(std::string_view text) {
    // Exactly four characters between single quotes are packed big-endian into one code. Any other
    // text is read as a decimal integer.
    if (text.size() == 6 && text.front() == '\'' && text.back() == '\'') {
        std::uint32_t code = 0;
        for (char c : text.substr(1, 4))
            code = (code << 8) | static_cast<std::uint8_t>(c);
        return static_cast<std::int32_t>(code);
    }
    return parseInteger(text);
}

std::string formatBool(bool value) { return value ? "true" : "false"; }

std::string formatNumber(double value) {
    char text[32];
    // %g keeps six significant digits, so 1234567 is written 1.23457e+06 and reads back as
    // 1234570.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string formatPoint(ViewPoint point) {
    return formatNumber(point.x) + ", " + formatNumber(point.y);
}

std::string formatRect(const ViewRect& rect) {
    return formatNumber(rect.left) + ", " + formatNumber(rect.top) + ", " +
           formatNumber(rect.right) + ", " + formatNumber(rect.bottom);
}

// Always writes the nine-character #rrggbbaa form with alpha included, which parseHexColor reads
// back.
std::string formatHexColor(RgbaColor color) {
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", color.red, color.green, color.blue,
                  color.alpha);
    return text;
}

} // namespace KYTGUI::UIValues
