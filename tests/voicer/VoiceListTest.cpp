// The intrusive voice list: both ends and the size follow every change, and a walk may move the
// voice it holds to another list, as the allocator's walks do when they free voices.
#include "voicer/VoiceList.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Collects keys in whatever order the range walks.
template <typename Range> std::vector<std::int32_t> keysOf(Range range) {
    std::vector<std::int32_t> keys;
    for (const Voice& voice : range) {
        keys.push_back(voice.key);
    }
    return keys;
}

using Keys = std::vector<std::int32_t>;

class VoiceListTest : public ::testing::Test {
protected:
    // Each voice's key is set to its index, so a key in expectKeys names voices[key] directly.
    void SetUp() override {
        for (std::size_t i = 0; i < voices.size(); ++i) {
            voices[i].key = static_cast<std::int32_t>(i);
        }
    }

    // Checks both walk directions, the size and both end pointers. A broken back link therefore
    // shows even when the forward walk looks right.
    void expectKeys(const VoiceList& list, const Keys& headToTail) {
        EXPECT_EQ(keysOf(list.headToTail()), headToTail);
        EXPECT_EQ(keysOf(list.tailToHead()), Keys(headToTail.rbegin(), headToTail.rend()));
        EXPECT_EQ(list.size(), static_cast<std::int32_t>(headToTail.size()));
        EXPECT_EQ(list.head(), headToTail.empty() ? nullptr : &voices[headToTail.front()]);
        EXPECT_EQ(list.tail(), headToTail.empty() ? nullptr : &voices[headToTail.back()]);
    }

    std::array<Voice, 6> voices;
};

TEST_F(VoiceListTest, EndsAndSizeFollowPushesAndRemovals) {
    VoiceList list;
    expectKeys(list, {});
    // Popping an empty list gives null rather than failing.
    EXPECT_EQ(list.popHead(), nullptr);

    list.pushHead(voices[1]);
    list.pushTail(voices[2]);
    list.pushHead(voices[0]);
    list.pushTail(voices[3]);
    expectKeys(list, {0, 1, 2, 3});

    list.remove(voices[1]);
    expectKeys(list, {0, 2, 3});
    list.remove(voices[3]);
    expectKeys(list, {0, 2});
    EXPECT_EQ(list.popHead(), &voices[0]);
    expectKeys(list, {2});
    list.remove(voices[2]);
    expectKeys(list, {});

    list.pushTail(voices[4]); // an emptied list takes voices again at either end
    list.pushHead(voices[5]);
    expectKeys(list, {5, 4});
}

TEST_F(VoiceListTest, WalkMayMoveTheVoiceItHoldsToAnotherList) {
    VoiceList active;
    VoiceList free;
    for (Voice& voice : voices) {
        active.pushTail(voice);
    }
    // Removing the held voice and pushing it onto another list must not derail the walk. Keys 0, 2
    // and 4 move one by one to the head of free, so free reads 4, 2, 0.
    for (Voice& voice : active.headToTail()) {
        if (voice.key % 2 == 0) {
            active.remove(voice);
            free.pushHead(voice);
        }
    }
    expectKeys(active, {1, 3, 5});
    expectKeys(free, {4, 2, 0});

    // The backward walk empties active, appending 5, then 3, then 1 to the tail of free.
    for (Voice& voice : active.tailToHead()) {
        active.remove(voice);
        free.pushTail(voice);
    }
    expectKeys(active, {});
    expectKeys(free, {4, 2, 0, 5, 3, 1});
}

} // namespace
