// The noise tables and the order in which a reader plays them.
#include "voicer/NoiseReader.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The index of the last table entry, where a fresh reader begins.
constexpr std::int32_t kLast = kNoiseTableSize - 1;

// A fresh reader walks the white table from kLast down to 0 and then from 0 back up to kLast. Each
// end is therefore played twice in a row: entry 0 where the reader turns at the bottom, and kLast
// where it turns at the top.
TEST(NoiseReader, PlaysBackwardsThenForwardsRepeatingEachEnd) {
    const NoiseTables& tables = noiseTables();
    NoiseReader reader;
    for (std::int32_t i = kLast; i >= 0; --i) {
        ASSERT_EQ(reader.nextNoise(), tables.white[i]) << "backwards, entry " << i;
    }
    for (std::int32_t i = 0; i <= kLast; ++i) {
        ASSERT_EQ(reader.nextNoise(), tables.white[i]) << "forwards, entry " << i;
    }
    // Past the forward pass the reader turns again, repeating kLast before it heads down to kLast
    // - 1.
    EXPECT_EQ(reader.nextNoise(), tables.white[kLast]);
    EXPECT_EQ(reader.nextNoise(), tables.white[kLast - 1]);
}

TEST(NoiseReader, ColourChangesTheTableButNotThePosition) {
    const NoiseTables& tables = noiseTables();
    NoiseReader reader;
    // This read uses up entry kLast from the white table.
    reader.nextNoise();
    // Only the table changes here, so the next read takes kLast - 1 from pink. Switching back then
    // continues with kLast - 2 from white.
    reader.setNoiseColour(true);
    EXPECT_EQ(reader.nextNoise(), tables.pink[kLast - 1]);
    reader.setNoiseColour(false);
    EXPECT_EQ(reader.nextNoise(), tables.white[kLast - 2]);
}

TEST(NoiseTables, WhiteFillsTheUnitRangeAndPinkIsItsLowPass) {
    const NoiseTables& tables = noiseTables();
    const auto [low, high] = std::minmax_element(tables.white.begin(), tables.white.end());
    EXPECT_GE(*low, -1.0f);
    EXPECT_LT(*low, -0.99f);
    EXPECT_LE(*high, 1.0f);
    EXPECT_GT(*high, 0.99f);

    // The pink table is the recurrence p[i] = 0.45 * w[i] + 0.75 * p[i-1], started from zero at
    // entry 0 and checked to float precision.
    float p = 0.0f;
    for (std::int32_t i = 0; i < kNoiseTableSize; ++i) {
        p = 0.45f * tables.white[i] + 0.75f * p;
        ASSERT_FLOAT_EQ(tables.pink[i], p) << "entry " << i;
    }
}

} // namespace
