// The tagged byte blocks a view keeps for the description reader.
#include "kytgui/ViewAttributes.h"

#include <gtest/gtest.h>

namespace KYTGUI::Test {
namespace {

constexpr AttributeTag kCreator = fourCharacterCode("cvcr");

// Setting text again under the same tag replaces the block instead of adding one, so the count
// stays at 1 after two setText calls.
TEST(ViewAttributes, StoresReplacesAndRemovesBlocksByTag) {
    static_assert(kCreator == 0x63766372);
    ViewAttributes attributes;
    EXPECT_FALSE(attributes.get(kCreator));
    attributes.setText(kCreator, "CKnob");
    EXPECT_EQ(attributes.get(kCreator)->size(), 6u) << "text keeps its terminating zero";
    EXPECT_EQ(attributes.text(kCreator), "CKnob");
    attributes.setText(kCreator, "CAnimKnob");
    EXPECT_EQ(attributes.text(kCreator), "CAnimKnob");
    EXPECT_EQ(attributes.size(), 1u);

    // Two raw bytes with no terminating zero, so text() has to stop at the block's size. remove
    // then reports whether anything was stored: true the first time, false the second.
    const std::byte raw[] = {std::byte{'a'}, std::byte{'b'}};
    attributes.set(42, raw);
    EXPECT_EQ(attributes.text(42), "ab") << "a block without a zero ends at its size";
    EXPECT_TRUE(attributes.remove(42));
    EXPECT_FALSE(attributes.remove(42));
    EXPECT_FALSE(attributes.has(42));
    EXPECT_TRUE(attributes.has(kCreator));
}

} // namespace
} // namespace KYTGUI::Test
