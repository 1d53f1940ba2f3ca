// Blends of neighbouring waveforms, and the morpher's travel through its list.
#include "bass/dsp/WaveMorpher.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<float[]> constantTable(float value, std::int32_t length) {
    auto table = std::make_unique<float[]>(length);
    std::fill_n(table.get(), length, value);
    return table;
}

// Tables holding 0, 1, 2, ..., so a blend's output tells where the morpher stands.
WaveMorpher morpherOfConstants(std::int32_t count, std::int32_t length, std::int32_t steps) {
    WaveMorpher morpher;
    for (std::int32_t i = 0; i < count; ++i) {
        EXPECT_TRUE(morpher.addTable(constantTable(static_cast<float>(i), length), length, steps));
    }
    return morpher;
}

TEST(WaveMorpher, NeedsTwoTablesBeforeItRenders) {
    WaveMorpher morpher;
    float out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(morpher.renderInto(out, 4));
    ASSERT_TRUE(morpher.addTable(constantTable(1.0f, 4), 4, 4));
    EXPECT_FALSE(morpher.renderInto(out, 4));
    EXPECT_EQ(out[0], 9.0f);
    ASSERT_TRUE(morpher.addTable(constantTable(3.0f, 4), 4, 4));
    ASSERT_TRUE(morpher.renderInto(out, 4));
    EXPECT_EQ(out[3], 1.0f); // pair 0 at step 0: the first table alone
}

TEST(WaveMorpher, RefusesTablesItCannotPlay) {
    WaveMorpher morpher;
    EXPECT_FALSE(morpher.addTable(nullptr, 4, 4));
    EXPECT_FALSE(morpher.addTable(constantTable(0.0f, 4), 1, 4));
    ASSERT_TRUE(morpher.addTable(constantTable(0.0f, 4), 4, 4));
    EXPECT_FALSE(morpher.addTable(constantTable(0.0f, 8), 8, 4)); // a different length
    while (morpher.tableCount() < WaveMorpher::kMaxTables) {
        ASSERT_TRUE(morpher.addTable(constantTable(0.0f, 4), 4, 4));
    }
    EXPECT_FALSE(morpher.addTable(constantTable(0.0f, 4), 4, 4));
}

struct PairCase {
    std::int32_t pair;
    std::int32_t step;
    float expected; // tables hold their own index
};

TEST(WaveMorpher, SelectsABlendOfNeighbours) {
    const PairCase cases[] = {
        {0, 0, 0.0f},
        {0, 128, 0.5f},
        {2, 64, 2.25f},
        {3, 0, 3.0f},
        {3, 254, 3.0f + 254.0f / 256.0f},
        {3, 255, 3.0f + 254.0f / 256.0f}, // past the last step: held at the one before
        {4, 128, 0.5f},                   // no pair 4 among five tables: pair 0
        {-1, 0, 0.0f},
    };
    WaveMorpher morpher = morpherOfConstants(5, 16, 256);
    for (const PairCase& c : cases) {
        morpher.selectPair(c.pair, c.step);
        std::vector<float> out(16);
        ASSERT_TRUE(morpher.renderInto(out.data(), 16));
        EXPECT_EQ(out.front(), c.expected) << c.pair << " " << c.step;
        EXPECT_EQ(out.back(), c.expected) << c.pair << " " << c.step;
    }
}

// Past one table length the blend moves a step on; at the end of the list it turns around, and
// every turn or change of pair continues from the table it had reached.
TEST(WaveMorpher, TravelsTheListBackAndForth) {
    WaveMorpher morpher = morpherOfConstants(3, 2, 2);
    std::vector<float> out(24);
    ASSERT_TRUE(morpher.renderInto(out.data(), 24));
    const float expected[] = {0, 0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0, 0.5f, 1, 1.5f};
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i], expected[i / 2]) << i;
    }
}

} // namespace
