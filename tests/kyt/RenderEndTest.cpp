// Where a render ends and what its meter reports, on hand-made blocks of samples.
#include "tools/kyt/LevelMeter.h"
#include "tools/kyt/TailWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Feeds mono silence with loud frames at the given positions, in blocks of blockSize, and
// answers the frame count the watch lets through.
std::uint64_t renderedFrames(kyt::TailWatch watch, const std::vector<std::uint64_t>& loudFrames,
                             std::size_t blockSize) {
    std::vector<float> block(blockSize);
    for (std::uint64_t start = 0;; start += blockSize) {
        for (std::size_t i = 0; i < blockSize; ++i) {
            const bool loud =
                std::find(loudFrames.begin(), loudFrames.end(), start + i) != loudFrames.end();
            block[i] = loud ? 0.001f : 1e-5f; // -60 dBFS and -100 dBFS
        }
        const std::size_t keep = watch.keep(block.data(), 1, blockSize, start);
        if (keep < blockSize)
            return start + keep;
    }
}

TEST(RenderEnd, AutoTailStopsAQuietSecondAfterTheLastSoundPastTheSong) {
    struct Case {
        std::vector<std::uint64_t> loud;
        std::uint64_t end;
    };
    // Song end at frame 100, a "second" of 50 frames, at most 400 frames of tail.
    const Case cases[] = {
        {{}, 150},         // quiet from the song's end on
        {{90}, 150},       // sound before the song's end does not count
        {{100}, 151},      // the first frame past the last sound begins the quiet second
        {{120, 149}, 200}, // every sound starts the quiet second again
        {{130, 170, 215}, 266},
        {{130, 210}, 181}, // sound after a whole quiet second is not played
        {{100, 150, 200, 250, 300, 350, 400, 450}, 500}, // still sounding at the bound
    };
    for (const Case& c : cases)
        for (std::size_t blockSize : {1u, 7u, 64u})
            EXPECT_EQ(renderedFrames(kyt::TailWatch::untilQuiet(100, 50, 500), c.loud, blockSize),
                      c.end)
                << "block " << blockSize << ", first loud frame "
                << (c.loud.empty() ? 0 : c.loud.front());
}

TEST(RenderEnd, FixedEndIgnoresTheSound) {
    EXPECT_EQ(renderedFrames(kyt::TailWatch::fixed(130), {129, 130, 131}, 64), 130u);
    EXPECT_EQ(renderedFrames(kyt::TailWatch::fixed(0), {}, 64), 0u);
}

TEST(RenderEnd, MeterFindsThePeakAndSilencesWhatIsNotANumber) {
    kyt::LevelMeter meter;
    std::vector<float> stereo = {0.5f,
                                 -0.25f,
                                 1.0f,
                                 -1.5f,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 0.0f,
                                 std::numeric_limits<float>::infinity(),
                                 2.0f};
    meter.measure(stereo.data(), 2, 4, 1000);
    EXPECT_EQ(meter.peak(), 2.0f);
    EXPECT_EQ(meter.peakFrame(), 1003u);
    EXPECT_EQ(meter.peakChannel(), 1);
    EXPECT_EQ(meter.samplesOverFullScale(), 2u); // 1.0 is full scale, not over it
    EXPECT_EQ(meter.nonFiniteSamples(), 2u);
    EXPECT_EQ(stereo[4], 0.0f);
    EXPECT_EQ(stereo[6], 0.0f);
}

} // namespace
