// The render pass: note starts and releases at their frame, inside a block and beyond it, the
// two ways a seen note-off is repeated, and the replacing render.
#include "tests/voicer/VoicerFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using VoicerRender = VoicerFixture;

// Marks a case with no note-off at all; it is distinct from every offDelta the cases use,
// including INT_MIN.
constexpr std::int32_t kNoNoteOff = -1000;

TEST_F(VoicerRender, NotesStartAndReleaseAtTheirFrame) {
    struct Case {
        std::string name;
        std::int32_t onDelta;
        std::int32_t offDelta;   // kNoNoteOff: none
        std::int32_t soundsFrom; // frame of the whole run where the note starts
        std::int32_t releaseAt;  // frame where its release begins
    };
    // kBlock in a frame column means the boundary of the first block; releaseAt of 2 * kBlock
    // means no release inside the two rendered blocks; "release before the start" (300, 100) is
    // silent up to 300 and released from 300 on, never held.
    const std::vector<Case> cases = {
        {"release inside the first block", 0, 200, 0, 200},
        {"start and release inside the block", 100, 300, 100, 300},
        {"start beyond the block", 600, kNoNoteOff, 600, 2 * kBlock},
        {"start and release beyond the block", 600, 700, 600, 700},
        {"release beyond the block", 0, 700, 0, 700},
        {"release at the block's end", 0, kBlock, 0, kBlock},
        {"start exactly one block ahead", kBlock, kNoNoteOff, kBlock, 2 * kBlock},
        {"negative start plays from the block start", -5, kNoNoteOff, 0, 2 * kBlock},
        // A host that orders a note's off before its on: the release begins as the note starts.
        {"release before the start", 300, 100, 300, 300},
        {"release before the start, both beyond the block", 600, 550, 600, 600},
        {"negative release", 0, -5, 0, 0},
        {"most negative release before a start beyond the block", 600, INT_MIN, 600, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for every case, so no voice, clock or pending event carries over; the note plays
        // on voices.back().
        build(4);
        HostEvents events;
        events.add(0x90, 60, 100, c.onDelta);
        if (c.offDelta != kNoNoteOff) {
            events.add(0x80, 60, 0, c.offDelta);
        }
        voicer->handleEvents(events.list());

        // Two blocks are joined so that events beyond the first block are checked where they land
        // in the second.
        std::vector<float> run = renderBlock();
        const std::vector<float> second = renderBlock();
        run.insert(run.end(), second.begin(), second.end());
        for (std::int32_t frame = 0; frame < 2 * kBlock; ++frame) {
            // Three bands: silence before the start, the held level until the release, and the
            // released level after it.
            const float expected = frame < c.soundsFrom  ? 0.0f
                                   : frame < c.releaseAt ? TestVoice::kHeldLevel
                                                         : TestVoice::kReleasedLevel;
            ASSERT_EQ(run[static_cast<std::size_t>(frame)], expected) << "frame " << frame;
        }
        // Even with negative or INT_MIN deltas, the voice is never asked to render a negative
        // frame count.
        EXPECT_GE(voices.back()->shortestRender, 0);
    }
}

TEST_F(VoicerRender, SeenNoteOffIsRepeatedEveryBlockOrOnlyOnce) {
    struct Case {
        std::string name;
        SeenNoteOffRelease repeat;
        std::int32_t offDelta;
        int releasesAfterThreeBlocks;
    };
    // With everyBlock, a note-off at frame 0 gives one more release after three blocks than one at
    // frame 100 (4 against 3); with once, both give exactly one.
    const std::vector<Case> cases = {
        {"every block, released at once", SeenNoteOffRelease::everyBlock, 0, 4},
        {"every block, released inside the first block", SeenNoteOffRelease::everyBlock, 100, 3},
        {"once, released at once", SeenNoteOffRelease::once, 0, 1},
        {"once, released inside the first block", SeenNoteOffRelease::once, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(4, c.repeat);
        HostEvents events;
        events.add(0x90, 60, 100).add(0x80, 60, 0, c.offDelta);
        voicer->handleEvents(events.list());
        for (int block = 0; block < 3; ++block) {
            renderBlock();
        }
        EXPECT_EQ(voices.back()->releases, c.releasesAfterThreeBlocks);
    }
}

// A voice that refuses its release is not left sounding: the voicer stops it outright at its
// note-off frame.
TEST_F(VoicerRender, VoiceThatCannotReleaseIsFreedAtItsNoteOff) {
    struct Case {
        std::string name;
        std::int32_t offDelta;
        std::int32_t silentFrom;
    };
    // silentFrom follows offDelta, except at the boundary, where the voice is freed at the next
    // block's start and still fills the whole second block.
    const std::vector<Case> cases = {
        {"at once", 0, 0},
        {"inside a later block", 600, 600},
        // Freed at the start of the block after its note-off, it still plays that block.
        {"at the block boundary", kBlock, 2 * kBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(4);
        // Only the voice the note lands on, voices.back(), refuses the release.
        voices.back()->answersRelease = false;
        HostEvents events;
        events.add(0x90, 60, 100).add(0x80, 60, 0, c.offDelta);
        voicer->handleEvents(events.list());

        std::vector<float> run = renderBlock();
        const std::vector<float> second = renderBlock();
        run.insert(run.end(), second.begin(), second.end());
        for (std::int32_t frame = 0; frame < 2 * kBlock; ++frame) {
            const float expected = frame < c.silentFrom ? TestVoice::kHeldLevel : 0.0f;
            ASSERT_EQ(run[static_cast<std::size_t>(frame)], expected) << "frame " << frame;
        }
        // After two blocks the refused voice is gone in every case, not just silent.
        EXPECT_EQ(voicer->activeVoiceCount(), 0);
    }
}

// Every output starts at 7.0, so a value left unwritten would show.
TEST_F(VoicerRender, ReplacingRenderClearsEveryOutputOfTheEffect) {
    record.outputCount = 3;
    std::vector<std::vector<float>> buffers(3, std::vector<float>(kBlock, 7.0f));
    float* outputs[] = {buffers[0].data(), buffers[1].data(), buffers[2].data()};
    play(0x90, 60, 100, 100);
    voicer->renderVoicesReplacing(nullptr, outputs, kBlock);
    // Frames before the note's delta of 100 are zeroed, not left at 7.0.
    EXPECT_EQ(buffers[0][99], 0.0f);
    EXPECT_EQ(buffers[0][100], TestVoice::kHeldLevel);
    // Outputs beyond the first pair get no voice signal, yet the replacing render must still clear
    // them.
    for (const std::size_t i : {1u, 2u}) {
        EXPECT_EQ(buffers[i], std::vector<float>(kBlock, 0.0f));
    }
}

TEST_F(VoicerRender, StartTimeFollowsTheFrameClockThroughItsWrap) {
    // A note at delta 5 starts at frame 1005, so the clock stands at 1000 here.
    EXPECT_EQ(voicer->startVoice(0, 60, 100, 5, true)->startTime, 1005);

    // Three quarter-range blocks take the clock past the int32 maximum.
    float silent = 0.0f;
    float* outputs[] = {&silent, &silent};
    constexpr std::int32_t kQuarterRange = 1 << 30;
    // With no voice left, the three huge blocks only advance the clock, and the one-float buffers
    // are enough.
    voicer->killAllVoices();
    for (int block = 0; block < 3; ++block) {
        voicer->renderVoices(nullptr, outputs, kQuarterRange);
    }
    // 1000 + 3 * 2^30 + 5 = 3221226477 in unsigned arithmetic, which as an int32 is -1073740819;
    // the start time must wrap the same way.
    const auto expected = static_cast<std::int32_t>(1000u + 3u * kQuarterRange + 5u);
    EXPECT_LT(expected, 0);
    EXPECT_EQ(voicer->startVoice(0, 60, 100, 5, true)->startTime, expected);
}

} // namespace
