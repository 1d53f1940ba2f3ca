// The module's resource table: every kind of resource found by type and name or number.
#include "resources/ResourceLookup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the string from the entry's size rather than a terminator. An entry of size 0 therefore
// gives an empty string.
std::string text(const Resources::Entry& entry) {
    return {reinterpret_cast<const char*>(entry.data), entry.size};
}

TEST(ResourceLookup, FindsEachKindByTypeAndNameInAnyCase) {
    struct Case {
        const char* type;
        const char* name;
        std::size_t size;
    };
    // Type and name are matched without regard to case, so the upper- and lower-case spellings
    // must reach an entry of the same size. empty.bin shows that an entry of size 0 is still
    // found.
    const Case cases[] = {
        {"PNG", "knob.png", 71},      {"png", "KNOB.PNG", 71},  {"DATA", "test.uidesc", 59},
        {"data", "BMP00229.BMP", 58}, {"DATA", "empty.bin", 0},
    };
    for (const Case& c : cases) {
        const Resources::Entry* entry = Resources::find(c.type, c.name);
        ASSERT_NE(entry, nullptr) << c.type << " " << c.name;
        EXPECT_EQ(entry->size, c.size) << c.name;
    }
    EXPECT_EQ(text(*Resources::find("DATA", "test.uidesc")).substr(0, 5), "<?xml");
    const Resources::Entry* png = Resources::find("PNG", "knob.png");
    // 0x89 followed by 'P' is how a PNG signature begins.
    EXPECT_EQ(png->data[0], 0x89);
    EXPECT_EQ(png->data[1], 'P');
}

TEST(ResourceLookup, FindsNumberedResourceWithExactBytes) {
    const Resources::Entry* bank = Resources::find("KytBinary", std::uint16_t{129});
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->size, 768u);
    // Each byte must equal its index modulo 256, so the 768 bytes are three runs of 0..255.
    for (std::size_t i = 0; i < bank->size; ++i)
        ASSERT_EQ(bank->data[i], i % 256) << i;
    // A lower-case type must give back the very same entry, compared as a pointer.
    EXPECT_EQ(Resources::find("kytbinary", std::uint16_t{129}), bank);
}

TEST(ResourceLookup, MissingResourcesAreNull) {
    EXPECT_EQ(Resources::find("PNG", "missing.png"), nullptr);
    EXPECT_EQ(Resources::find("DATA", "knob.png"), nullptr) << "type must match";
    EXPECT_EQ(Resources::find("KytBinary", std::uint16_t{130}), nullptr);
    // The name "129" must not reach the resource numbered 129.
    EXPECT_EQ(Resources::find("KytBinary", "129"), nullptr) << "a number is not a name";
    EXPECT_EQ(Resources::find("PNG", "knob.pn"), nullptr);
    // Five entries: knob.png, test.uidesc, BMP00229.BMP, empty.bin and number 129.
    EXPECT_EQ(Resources::moduleTable().size(), 5u);
}

} // namespace
