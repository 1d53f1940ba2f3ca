// Only well-formed UTF-8 reaches cairo.
#include "kytgui/Utf8.h"

#include <gtest/gtest.h>

namespace KYTGUI::Test {
namespace {

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Tarsk", "Tarsk"},
        {"Fl\xC3\xBCgel \xE2\x82\xAC \xF0\x9F\x8E\xB8",
         "Fl\xC3\xBCgel \xE2\x82\xAC \xF0\x9F\x8E\xB8"},
        {"Caf\xE9", "Caf" + r},              // Latin-1
        {"\xC0\xAF", r + r},                 // overlong
        {"\xED\xA0\x80", r + r + r},         // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"\xE2\x82", r + r},                 // cut short
        {"a\x80z", "a" + r + "z"},           // stray continuation
    };
    for (const auto& c : cases)
        EXPECT_EQ(toValidUtf8(c.in), c.out) << c.in;
}

} // namespace
} // namespace KYTGUI::Test
