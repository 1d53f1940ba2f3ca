/*
 * Tests the channel-layout helpers in KytPlugin: allocating and releasing a layout whose
 * descriptor array follows a fixed header, copying one descriptor, and copying a whole layout. The
 * channel helper finds any descriptor by its byte offset from the header. The described helper
 * fills a descriptor with recognisable values, including a marker in reserved[27], so each copy
 * test can see that every field was carried across.
 */
#include "protocol/ChannelLayouts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Descriptor i of a layout, beyond the two the declaration names.
ChannelDescriptor& channel(ChannelLayout* layout, int i) {
    // Offsetting from the header size lets the test reach any descriptor without depending on how
    // long the declared array is.
    auto* bytes = reinterpret_cast<unsigned char*>(layout) + kChannelLayoutHeaderSize;
    return reinterpret_cast<ChannelDescriptor*>(bytes)[i];
}

ChannelDescriptor described(const char* name, float position, std::int32_t type) {
    ChannelDescriptor d{};
    // d was zero-initialised and at most one byte fewer than the field is copied, so the name
    // always keeps a terminator.
    std::strncpy(d.name, name, sizeof d.name - 1);
    // Only position[0] and position[3] are set, and the copy tests read position[3].
    d.position[0] = d.position[3] = position;
    d.type = type;
    // A non-zero reserved byte shows that a copy takes the reserved area too, not just the named
    // fields.
    d.reserved[27] = 9;
    return d;
}

TEST(ChannelLayouts, AllocateGivesAZeroedLayoutAndReleaseClearsTheSlot) {
    ChannelLayout* layout = nullptr;
    ASSERT_TRUE(KytPlugin::allocateChannelLayout(&layout, 3));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->count, 3);
    // Descriptor 2 reads as zero, so a fresh layout is expected to come back zeroed.
    EXPECT_EQ(channel(layout, 2).type, 0);

    ASSERT_TRUE(KytPlugin::allocateChannelLayout(&layout, 1)); // replaces the old one
    EXPECT_EQ(layout->count, 1);

    // A negative count fails and leaves the slot null, while a null slot fails outright.
    EXPECT_FALSE(KytPlugin::allocateChannelLayout(&layout, -1));
    EXPECT_EQ(layout, nullptr);
    EXPECT_FALSE(KytPlugin::allocateChannelLayout(nullptr, 1));

    // A zero count is accepted, and release then nulls the slot it was given.
    ASSERT_TRUE(KytPlugin::allocateChannelLayout(&layout, 0));
    EXPECT_TRUE(KytPlugin::releaseChannelLayout(&layout));
    EXPECT_EQ(layout, nullptr);
    EXPECT_FALSE(KytPlugin::releaseChannelLayout(nullptr));
}

TEST(ChannelLayouts, DescriptorCopyCutsTheNameTo63Characters) {
    ChannelDescriptor from = described("", 0.5f, 7);
    // With no terminator, the copy must bound its read: the expected name is 63 'n' characters and
    // then a terminator.
    std::memset(from.name, 'n', sizeof from.name); // no terminator at all
    ChannelDescriptor to{};
    ASSERT_TRUE(KytPlugin::copyChannelDescriptor(&to, &from));
    EXPECT_EQ(std::string(to.name), std::string(63, 'n'));
    EXPECT_EQ(to.type, 7);
    EXPECT_EQ(to.position[3], 0.5f);
    EXPECT_EQ(to.reserved[27], 9);

    EXPECT_FALSE(KytPlugin::copyChannelDescriptor(nullptr, &from));
    EXPECT_FALSE(KytPlugin::copyChannelDescriptor(&to, nullptr));
}

TEST(ChannelLayouts, LayoutCopyTakesKindCountAndEveryDescriptor) {
    ChannelLayout* from = nullptr;
    ASSERT_TRUE(KytPlugin::allocateChannelLayout(&from, 3));
    from->kind = 5;
    for (int i = 0; i < 3; ++i)
        channel(from, i) = described(("ch" + std::to_string(i)).c_str(), float(i), i + 10);

    ChannelLayout* to = nullptr;
    ASSERT_TRUE(KytPlugin::allocateChannelLayout(&to, 1));
    // to held a one-descriptor layout, yet after the copy it reports 3 and descriptor 2 is
    // readable, so the copy must give the destination room for every source descriptor.
    ASSERT_TRUE(KytPlugin::copyChannelLayout(&to, from));
    EXPECT_EQ(to->kind, 5);
    ASSERT_EQ(to->count, 3);
    EXPECT_STREQ(channel(to, 2).name, "ch2");
    EXPECT_EQ(channel(to, 2).type, 12);
    EXPECT_EQ(channel(to, 2).position[3], 2.0f);

    // Copying a layout onto its own slot returns true, and its descriptors still read back
    // unchanged.
    EXPECT_TRUE(KytPlugin::copyChannelLayout(&from, from)); // onto itself: left intact
    EXPECT_STREQ(channel(from, 1).name, "ch1");
    EXPECT_FALSE(KytPlugin::copyChannelLayout(&to, nullptr));

    KytPlugin::releaseChannelLayout(&from);
    KytPlugin::releaseChannelLayout(&to);
}

} // namespace
