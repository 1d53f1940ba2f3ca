// Voice allocation: retrigger, the voice limit and stealing, the exhausted pool, and the ways
// voices return to the free list.
#include "tests/voicer/VoicerFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using VoicerAllocation = VoicerFixture;

// A key struck again on the same channel releases its old voice. That voice answered the release,
// so it keeps sounding next to the new one.
TEST_F(VoicerAllocation, KeyStruckAgainReleasesItsVoiceWhichKeepsSounding) {
    play(0x90, 60, 100);
    TestVoice* first = voiceOf(60);
    play(0x90, 60, 90);
    TestVoice* second = voiceOf(60);
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->released);
    EXPECT_EQ(first->releases, 1);
    EXPECT_FALSE(second->released);
    EXPECT_EQ(sounding().size(), 2u);

    // The same key on another channel is another note.
    play(0x91, 60, 100);
    EXPECT_FALSE(second->released);
}

// When releaseNote answers false, the retrigger stops the old voice and frees it, leaving only the
// new voice sounding.
TEST_F(VoicerAllocation, KeyStruckAgainFreesAVoiceThatCannotRelease) {
    play(0x90, 60, 100);
    TestVoice* first = voiceOf(60);
    first->answersRelease = false;
    play(0x90, 60, 90);
    EXPECT_EQ(first->releases, 1);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(sounding().size(), 1u);
    EXPECT_EQ(heldKeys(), (std::vector<std::int32_t>{60}));
}

// stealingNote is the first note that steals. With no limit that is half the pool plus one, as 128
// gives 65 and 8 gives 5. A limit counts as given (16 gives 17) unless it exceeds half the pool,
// so 100 on 128 voices still steals at 65.
TEST_F(VoicerAllocation, NoteBeyondTheLimitStealsTheOldestVoice) {
    struct Case {
        std::string name;
        std::int32_t voiceCount;
        std::int32_t limit;
        bool stolenVoicesFade;
        std::int32_t stealingNote; // 1-based
    };
    const std::vector<Case> cases = {
        {"128 voices and no limit: half the pool", 128, 0, true, 65},
        {"limit 16", 128, 16, true, 17},
        {"a limit above half the pool counts as half", 128, 100, true, 65},
        {"8 voices that cannot fade", 8, 0, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.voiceCount);
        voicer->setVoiceLimit(c.limit);
        for (TestVoice* voice : voices) {
            // A voice answering false to beginSteal is freed at once instead of fading.
            voice->answersSteal = c.stolenVoicesFade;
        }
        for (std::int32_t note = 1; note < c.stealingNote; ++note) {
            play(0x90, static_cast<std::uint8_t>(note), 100);
        }
        TestVoice* oldest = voiceOf(1);
        for (const TestVoice* voice : voices) {
            ASSERT_EQ(voice->steals, 0);
        }
        play(0x90, static_cast<std::uint8_t>(c.stealingNote), 100);

        EXPECT_EQ(oldest->steals, 1);
        std::int32_t stealCount = 0;
        for (const TestVoice* voice : voices) {
            stealCount += voice->steals;
        }
        EXPECT_EQ(stealCount, 1);
        EXPECT_NE(voiceOf(c.stealingNote), nullptr);
        // A fading stolen voice still counts as active, so every note played is counted. A voice
        // freed at once leaves one fewer.
        if (c.stolenVoicesFade) {
            EXPECT_TRUE(oldest->stolen);
            EXPECT_EQ(voicer->activeVoiceCount(), c.stealingNote);
        } else {
            EXPECT_EQ(voiceOf(1), nullptr);
            EXPECT_EQ(voicer->activeVoiceCount(), c.stealingNote - 1);
        }
    }
}

TEST_F(VoicerAllocation, ExhaustedPoolCutsTheOldestVoiceAndReusesIt) {
    // Four voices steal past two notes, so notes 3 and 4 mark voices 1 and 2 stolen while all four
    // stay busy.
    build(4);
    for (std::uint8_t key = 1; key <= 4; ++key) {
        play(0x90, key, 100); // notes 3 and 4 mark 1 and 2 stolen; they keep fading
    }
    TestVoice* oldest = voiceOf(1);
    ASSERT_TRUE(oldest->stolen);
    ASSERT_EQ(voicer->activeVoiceCount(), 4);

    // With no free voice left, the oldest is cut, its stolen mark is cleared, and it is reused for
    // key 5 at the front of the active list.
    play(0x90, 5, 100);
    EXPECT_EQ(voicer->activeVoiceCount(), 4);
    EXPECT_EQ(voiceOf(1), nullptr);
    EXPECT_EQ(voiceOf(5), oldest);
    EXPECT_EQ(oldest->stops, 1); // cut, so it can let go of what it held
    EXPECT_FALSE(oldest->stolen);
    EXPECT_EQ(sounding().front(), oldest); // newest first
}

TEST_F(VoicerAllocation, FinishedVoicesReturnToTheFreeList) {
    play(0x90, 60, 100);
    play(0x90, 62, 100);
    // A voice marked finished is taken back during the next render.
    voiceOf(60)->state = VoiceState::finished;
    renderBlock();
    EXPECT_EQ(voicer->activeVoiceCount(), 1);

    voiceOf(62)->state = VoiceState::finished;
    play(0x90, 64, 100); // the allocation walk frees it too
    EXPECT_EQ(heldKeys(), (std::vector<std::int32_t>{64}));
    EXPECT_EQ(voicer->activeVoiceCount(), 1);
}

// A voice that finishes inside startNote never stays in the active count.
TEST_F(VoicerAllocation, VoiceThatFinishesAtItsStartIsFreedAtOnce) {
    class StillbornVoice : public TestVoice {
    public:
        void startNote(std::int32_t, double) override { state = VoiceState::finished; }
    };
    build(0);
    voicer->addVoice(std::make_unique<StillbornVoice>());
    play(0x90, 60, 100);
    EXPECT_EQ(voicer->activeVoiceCount(), 0);
}

TEST_F(VoicerAllocation, CuttingAndReleasingChannelsAndEverything) {
    play(0x90, 60, 100);
    play(0x91, 62, 100);
    play(0x91, 64, 100);
    // Channel 1's sustain pedal goes down before the channel is released.
    play(0xB1, 64, 127);

    // Releasing the channel lets go of channel 1's keys and lifts its pedal, but all three voices
    // keep sounding. Passing true cuts them instead, leaving only channel 0's voice.
    voicer->channelNotesOff(1, false);
    EXPECT_EQ(heldKeys(), (std::vector<std::int32_t>{60}));
    EXPECT_EQ(sounding().size(), 3u);
    EXPECT_FALSE(voicer->channelState(1).sustainDown);

    voicer->channelNotesOff(1, true);
    EXPECT_EQ(sounding().size(), 1u);

    voicer->killAllVoices();
    EXPECT_EQ(voicer->activeVoiceCount(), 0);
    EXPECT_TRUE(sounding().empty());

    // The lists stay whole: every voice can be taken again.
    for (std::uint8_t key = 0; key < 8; ++key) {
        play(0x90, key, 100);
    }
    EXPECT_EQ(voicer->activeVoiceCount(), 8);
    EXPECT_EQ(heldKeys().size(), 8u);
}

// Sixteen voices hold six notes, below the half-pool threshold of eight, and stolen voices free at
// once. After the limit drops to 3, each render steals only the oldest voice, so the count goes 5,
// 4, 3 and then stays.
TEST_F(VoicerAllocation, LoweredLimitStealsOneVoicePerBlock) {
    for (TestVoice* voice : voices) {
        voice->answersSteal = false;
    }
    for (std::uint8_t key = 1; key <= 6; ++key) {
        play(0x90, key, 100);
    }
    voicer->setVoiceLimit(3);
    for (const std::int32_t expected : {5, 4, 3, 3}) {
        renderBlock();
        EXPECT_EQ(voicer->activeVoiceCount(), expected);
    }
    // Keys 1 to 3 were the oldest and the ones stolen.
    EXPECT_EQ(heldKeys(), (std::vector<std::int32_t>{4, 5, 6}));
}

// With an empty pool, note-ons and direct starts give no voice, and rendering still works.
TEST_F(VoicerAllocation, AllocatorWithoutVoicesIgnoresNotes) {
    build(0);
    play(0x90, 60, 100);
    EXPECT_EQ(voicer->startVoice(0, 60, 100, 0, true), nullptr);
    renderBlock();
    EXPECT_EQ(voicer->activeVoiceCount(), 0);
}

TEST_F(VoicerAllocation, BaseVoicesCreatedByTheAllocatorPlay) {
    // Given a count of 4, the allocator fills its own pool with base voices.
    Voicer withBaseVoices(record, 4);
    EXPECT_EQ(withBaseVoices.voiceCount(), 4);
    withBaseVoices.noteOn(0, 60, 100, 0);
    EXPECT_EQ(withBaseVoices.activeVoiceCount(), 1);
    withBaseVoices.noteOff(0, 60, 0, false); // the base voice cannot release: freed
    EXPECT_EQ(withBaseVoices.activeVoiceCount(), 0);
}

} // namespace
