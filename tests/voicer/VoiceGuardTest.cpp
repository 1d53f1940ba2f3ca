// The guard between the audio thread and the user-interface thread. Run under ThreadSanitizer,
// these tests show that every access to the voice lists is ordered by it.
#include "voicer/VoiceGuard.h"

#include "tests/support/Lcg.h"
#include "tests/voicer/VoicerFixture.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace {

// Two threads each add kRounds to a plain counter, holding the guard for every increment. If the
// guard ever let both threads in, increments would be lost and the total would fall short of 2 *
// kRounds, and ThreadSanitizer would report the race.
TEST(VoiceGuard, HoldersExcludeEachOther) {
    VoiceGuard guard;
    std::int64_t counter = 0; // deliberately not atomic
    constexpr int kRounds = 100000;
    auto work = [&] {
        for (int i = 0; i < kRounds; ++i) {
            // The holder lives only for one loop pass, so the guard is taken and given back once
            // per increment.
            VoiceGuard::Holder hold(guard);
            ++counter;
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(counter, 2 * kRounds);
}

using TestSupport::Lcg;

using VoiceGuardStress = VoicerFixture;

// An audio thread renders blocks fed with random notes and pedal moves. Meanwhile this thread
// repeatedly takes the guard and cuts, kills or switches voices on the same allocator.
TEST_F(VoiceGuardStress, AudioThreadPlaysWhileTheInterfaceCutsVoices) {
    build(32);
    voicer->setVoiceLimit(12);
    constexpr int kBlocks = 4000;
    constexpr std::int32_t kFrames = 64;
    std::atomic<bool> playing{true};

    std::thread audio([&] {
        Lcg random;
        std::vector<float> left(kFrames);
        std::vector<float> right(kFrames);
        float* outputs[] = {left.data(), right.data()};
        for (int block = 0; block < kBlocks; ++block) {
            HostEvents events;
            for (int i = 0; i < 6; ++i) {
                // About one event in three is a note-off, the rest are note-ons. Each goes to
                // channel 0 to 3 with keys 48 to 59, velocity 1 to 127, and a delta of up to twice
                // the block length.
                const auto status =
                    static_cast<std::uint8_t>((random.next(3) == 0 ? 0x80 : 0x90) | random.next(4));
                events.add(status, static_cast<std::uint8_t>(48 + random.next(12)),
                           static_cast<std::uint8_t>(1 + random.next(127)),
                           static_cast<std::int32_t>(random.next(2 * kFrames)));
            }
            // Every block also moves the sustain pedal of one channel to a random value from 0 to
            // 127.
            events.add(static_cast<std::uint8_t>(0xB0 | random.next(4)), 64,
                       static_cast<std::uint8_t>(random.next(128)));
            voicer->handleEvents(events.list());
            voicer->renderVoicesReplacing(nullptr, outputs, kFrames);
        }
        playing = false;
    });

    Lcg random;
    int cuts = 0;
    while (playing) {
        // Each cut runs entirely inside one hold of the allocator's own guard.
        VoiceGuard::Holder hold(voicer->voiceGuard());
        const auto channel = static_cast<std::int32_t>(random.next(4));
        switch (random.next(4)) {
        case 0:
            voicer->killAllVoices();
            break;
        case 1:
            // The mono flag is flipped and the channel's notes are cut straight after, while still
            // under the same hold.
            voicer->setMono(channel, !voicer->channelState(channel).mono);
            voicer->channelNotesOff(channel, true);
            break;
        default:
            voicer->channelNotesOff(channel, true);
            break;
        }
        ++cuts;
    }
    audio.join();
    // At least one cut must have run while the audio thread was still playing.
    EXPECT_GT(cuts, 0);

    // The lists came through whole: every voice can still be found and taken.
    const std::int32_t active = voicer->activeVoiceCount();
    // The active list walk must find exactly as many active-state voices as the count reports.
    EXPECT_EQ(static_cast<std::int32_t>(sounding().size()), active);
    voicer->killAllVoices();
    EXPECT_EQ(voicer->activeVoiceCount(), 0);
    // With 32 voices and limit 0, stealing starts past half the pool, that is past 16 notes. The
    // 16 keys below should therefore all get their own voice.
    voicer->setVoiceLimit(0);
    for (std::uint8_t key = 0; key < 16; ++key) {
        play(0x90, key, 100);
    }
    EXPECT_EQ(voicer->activeVoiceCount(), 16);
}

} // namespace
