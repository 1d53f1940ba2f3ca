// Attribute value syntaxes: colours, control tags, numbers, points and rects.
#include "kytgui/uidescription/UIValues.h"

#include <gtest/gtest.h>

namespace KYTGUI::Test {
namespace {

using namespace UIValues;

// Hex colours need the hash and either six or eight hex digits, in either letter case. Six digits
// give alpha 255. A wrong length or a character that is not a hex digit gives no colour.
TEST(UIValues, HexColoursNeedTheHashAndSevenOrNineCharacters) {
    const struct {
        const char* text;
        std::optional<RgbaColor> color;
    } cases[] = {
        {"#ff000080", RgbaColor{255, 0, 0, 128}},
        {"#ff0000", RgbaColor{255, 0, 0, 255}},
        {"#A0b1C2", RgbaColor{0xa0, 0xb1, 0xc2, 255}},
        {"ff0000", std::nullopt},
        {"#ff00", std::nullopt},
        {"#ff00000", std::nullopt},
        {"#ff0000800", std::nullopt},
        {"#gg0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseHexColor(c.text), c.color) << c.text;
    // Formatting always writes two lower-case digits per channel, alpha included.
    EXPECT_EQ(formatHexColor({1, 2, 255, 128}), "#0102ff80");
}

// A quoted code must hold exactly four characters. Otherwise the text must start with an optional
// minus sign and digits, and anything after the digits is ignored. A value too large for 32 bits
// is clamped to INT32_MAX.
TEST(UIValues, TagsAreFourCharacterCodesOrLeadingDecimals) {
    const struct {
        const char* text;
        std::optional<std::int32_t> tag;
    } cases[] = {
        {"'abcd'", 1633837924}, {"12", 12}, {"12ab", 12}, {"-3", -3},
        {"'abc'", std::nullopt}, {"abcd", std::nullopt}, {"", std::nullopt},
        {"99999999999", INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseTag(c.text), c.tag) << c.text;
}

// Parts are separated by commas, with spaces optional and exponents allowed. A point needs exactly
// two numbers and a rect exactly four.
TEST(UIValues, PointsAndRectsNeedExactlyTheirParts) {
    EXPECT_EQ(parsePoint("765, 338"), (ViewPoint{765, 338}));
    EXPECT_EQ(parsePoint("1.5,-2e1"), (ViewPoint{1.5, -20}));
    EXPECT_FALSE(parsePoint("1"));
    EXPECT_FALSE(parsePoint("1, 2, 3"));
    EXPECT_FALSE(parsePoint("1, x"));
    EXPECT_EQ(parseRect("1, 2, 3, 4"), (ViewRect{1, 2, 3, 4}));
    EXPECT_FALSE(parseRect("1, 2, 3"));
}

TEST(UIValues, NumbersAreWrittenWithSixSignificantDigits) {
    // Six significant digits are kept, so 44.42973 loses its last digit and 2^64 switches to
    // exponent form. Trailing zeros are dropped.
    EXPECT_EQ(formatNumber(44.42973), "44.4297");
    EXPECT_EQ(formatNumber(18446744073709551616.0), "1.84467e+19");
    EXPECT_EQ(formatNumber(0.5), "0.5");
    EXPECT_EQ(formatPoint({9, 0}), "9, 0");
}

TEST(UIValues, BooleansAreTrueOrFalseOnly) {
    // Only the exact lower-case words count. Other spellings, and numbers, give no value.
    EXPECT_EQ(parseBool("true"), true);
    EXPECT_EQ(parseBool("false"), false);
    EXPECT_EQ(parseBool("TRUE"), std::nullopt);
    EXPECT_EQ(parseBool("1"), std::nullopt);
}

} // namespace
} // namespace KYTGUI::Test
