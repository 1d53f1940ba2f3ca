// MIDI input of the allocator: the running-status parser, notes, pedals, channel messages and
// the mono note stack.
#include "tests/voicer/VoicerFixture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using VoicerMidi = VoicerFixture;

// After a note status, each pair of data bytes is a note, and velocity 0 releases. A program
// change takes one data byte, so 5 and 6 are two changes. Poly pressure and system status keep no
// running status for later data. A new status drops a half-read message, so key 60 is lost.
TEST_F(VoicerMidi, ParserFollowsRunningStatusAndDropsDataWithoutUsableStatus) {
    struct Case {
        std::string name;
        std::vector<std::int32_t> bytes;
        std::vector<std::int32_t> held;
    };
    const std::vector<Case> cases = {
        {"six data bytes after one status", {0x90, 60, 100, 64, 100, 67, 100}, {60, 64, 67}},
        {"running note-on with velocity 0", {0x90, 60, 100, 64, 100, 60, 0}, {64}},
        {"running note-off", {0x90, 60, 100, 64, 100, 0x80, 60, 0, 64, 0}, {}},
        {"one data byte per program change", {0xC0, 5, 6, 0x90, 60, 100}, {60}},
        {"data before any status", {60, 100, 62, 100}, {}},
        {"poly pressure drops data until a status", {0xA0, 60, 100, 62, 100, 0x90, 64, 1}, {64}},
        {"system message drops data", {0x90, 60, 100, 0xF0, 62, 100}, {60}},
        {"status restarts a half-read message", {0x90, 60, 0x90, 62, 100}, {62}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(16);
        for (const std::int32_t byte : c.bytes) {
            voicer->parseMidiByte(byte, 0);
        }
        EXPECT_EQ(heldKeys(), c.held);
    }
}

// The status nibble 3 becomes the voice's channel and the delta becomes its start offset. Velocity
// is stored both raw and divided by 127.
TEST_F(VoicerMidi, StatusByteCarriesChannelAndDeltaToTheNote) {
    play(0x93, 60, 100, 37);
    TestVoice* voice = voiceOf(60, 3);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->startOffset, 37);
    EXPECT_EQ(voice->velocity127, 100);
    EXPECT_DOUBLE_EQ(voice->velocity, 100.0 / 127.0);
}

TEST_F(VoicerMidi, EventListSkipsOtherEventTypesAndAnswersItsCount) {
    HostEvents events;
    // The middle event has a non-MIDI type and is skipped. The last carries detune 25, which the
    // voice sees as 0.25.
    events.add(0x90, 60, 100).addOther(0x90, 62, 100).add(0x90, 64, 100, 0, 25);
    // The answer is the number of entries in the list, skipped ones included, and a null list
    // answers 0.
    EXPECT_EQ(voicer->handleEvents(events.list()), 3);
    EXPECT_EQ(heldKeys(), (std::vector<std::int32_t>{60, 64}));
    EXPECT_DOUBLE_EQ(voiceOf(64)->detune, 0.25);
    EXPECT_DOUBLE_EQ(voiceOf(60)->detune, 0.0);
    EXPECT_EQ(voicer->handleEvents(nullptr), 0);
}

TEST_F(VoicerMidi, NoteOffFormsSetTheReleaseVelocity) {
    struct Case {
        std::string name;
        std::uint8_t status;
        std::uint8_t velocity;
        double releaseVelocity;
    };
    // 64 must give exactly 0.5, not 64/127, while 127 gives 1 and 0 gives 0.
    const std::vector<Case> cases = {
        {"note-off 127", 0x80, 127, 1.0},
        {"note-off 64 is exactly one half", 0x80, 64, 0.5},
        {"note-off 0", 0x80, 0, 0.0},
        {"note-on with velocity 0", 0x90, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(16);
        play(0x90, 60, 100);
        play(0x90, 61, 100);
        // A release velocity of 1 is left behind, so a note-off that failed to set its own value
        // would show 1.
        play(0x80, 61, 127); // leaves a pending release velocity of 1
        play(c.status, 60, c.velocity);
        // The assertion confirms that the last voice added is the one playing key 60.
        TestVoice* voice = voices.back();
        ASSERT_EQ(voice->key, 60);
        EXPECT_TRUE(voice->released);
        EXPECT_TRUE(voice->noteOffSeen);
        EXPECT_EQ(voice->releases, 1);
        EXPECT_DOUBLE_EQ(voice->releaseVelocity, c.releaseVelocity);
    }
}

// Each case sends one message on channel 2 while key 60 sounds on channels 2 and 3. The channel 2
// voice must hear it, the channel 3 voice must not, and stored values must reach a note started
// afterwards.
TEST_F(VoicerMidi, ChannelMessagesReachTheChannelsVoicesAndLaterNotes) {
    using Reading = std::function<double(const TestVoice&)>;
    const Reading bendTold = [](const TestVoice& v) { return v.bendSeen; };
    const Reading bend = [](const TestVoice& v) { return v.bend; };
    const Reading modulationTold = [](const TestVoice& v) { return v.modulationSeen; };
    const Reading modulation = [](const TestVoice& v) { return v.modulation; };
    const Reading volume = [](const TestVoice& v) { return v.volume; };
    const Reading pan = [](const TestVoice& v) { return v.pan; };
    const Reading pressureTold = [](const TestVoice& v) { return v.pressureSeen; };
    const Reading controllerTold = [](const TestVoice& v) {
        // Number times 1000 plus value lets one double check both, so controller 20 at 99 reads
        // 20099.
        return 1000.0 * v.controllerSeen + v.controllerValueSeen;
    };
    struct Case {
        std::string name;
        std::vector<std::uint8_t> message; // on channel 2
        Reading told;                      // what a sounding voice hears
        Reading carried;                   // what a later note starts with; null: not stored
        double expected;
    };
    // Bend is the 14-bit value, LSB first, divided by 8192, minus 1. Bytes 0, 64 give 8192, which
    // is 0, and bytes 127, 127 give 16383.
    const std::vector<Case> cases = {
        {"bend centre", {0xE2, 0, 64}, bendTold, bend, 0.0},
        {"bend down", {0xE2, 0, 0}, bendTold, bend, -1.0},
        {"bend up", {0xE2, 127, 127}, bendTold, bend, 16383.0 / 8192.0 - 1.0},
        {"modulation", {0xB2, 1, 64}, modulationTold, modulation, 0.5},
        {"volume", {0xB2, 7, 127}, volume, volume, 1.0},
        {"pan", {0xB2, 10, 0}, pan, pan, 0.0},
        {"pressure", {0xD2, 127}, pressureTold, nullptr, 1.0},
        {"other controller", {0xB2, 20, 99}, controllerTold, nullptr, 20099.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(16);
        play(0x92, 60, 100);
        play(0x93, 60, 100);
        // The channel 3 reading before the message, which must be unchanged afterwards.
        const double otherBefore = c.told(*voiceOf(60, 3));
        for (const std::uint8_t byte : c.message) {
            voicer->parseMidiByte(byte, 0);
        }
        EXPECT_DOUBLE_EQ(c.told(*voiceOf(60, 2)), c.expected);
        EXPECT_DOUBLE_EQ(c.told(*voiceOf(60, 3)), otherBefore);
        if (c.carried) {
            EXPECT_DOUBLE_EQ(c.carried(*voiceOf(60, 2)), c.expected);
            // A note started after the message on channel 2 begins with the stored value.
            play(0x92, 64, 100);
            EXPECT_DOUBLE_EQ(c.carried(*voiceOf(64, 2)), c.expected);
        }
    }
}

// takeMixChanged answers whether the mix changed and clears the flag. Bend and modulation do not
// count. Volume, pan and program change each set it once.
TEST_F(VoicerMidi, MixChangesAreReportedOnce) {
    EXPECT_TRUE(voicer->takeMixChanged()); // construction set every channel's volume
    EXPECT_FALSE(voicer->takeMixChanged());
    play(0xE0, 0, 0);
    play(0xB0, 1, 127);
    EXPECT_FALSE(voicer->takeMixChanged());
    for (const auto& message :
         {std::vector<std::uint8_t>{0xB0, 7, 10}, std::vector<std::uint8_t>{0xB0, 10, 10},
          std::vector<std::uint8_t>{0xC0, 10}}) {
        for (const std::uint8_t byte : message) {
            voicer->parseMidiByte(byte, 0);
        }
        EXPECT_TRUE(voicer->takeMixChanged());
        EXPECT_FALSE(voicer->takeMixChanged());
    }
}

// Channel n starts on program n with volume 99/127 and pan 0.5. A program change applies to notes
// started afterwards.
TEST_F(VoicerMidi, ChannelsStartAtTheirOwnProgramAndDefaultMix) {
    for (std::int32_t channel = 0; channel < kMidiChannels; ++channel) {
        EXPECT_EQ(voicer->channelProgram(channel), channel);
        EXPECT_DOUBLE_EQ(voicer->channelState(channel).volume, 99.0 / 127.0);
        EXPECT_DOUBLE_EQ(voicer->channelState(channel).pan, 0.5);
    }
    voicer->parseMidiByte(0xC5, 0);
    voicer->parseMidiByte(9, 0);
    EXPECT_EQ(voicer->channelProgram(5), 9);
    play(0x95, 60, 100);
    EXPECT_EQ(voiceOf(60, 5)->program, 9);
}

// Controller 121 zeroes bend and modulation in the channel state and tells the sounding voice. It
// also lifts the pedal, so the sustained note is released.
TEST_F(VoicerMidi, ResetControllersClearsBendAndModulationAndLiftsThePedal) {
    play(0xE4, 0, 0);
    play(0xB4, 1, 127);
    play(0xB4, 64, 127);
    play(0x94, 60, 100);
    play(0x84, 60, 0);
    TestVoice* voice = voiceOf(60, 4);
    ASSERT_TRUE(voice->sustained);

    play(0xB4, 121, 0);
    EXPECT_DOUBLE_EQ(voice->bendSeen, 0.0);
    EXPECT_DOUBLE_EQ(voice->modulationSeen, 0.0);
    EXPECT_DOUBLE_EQ(voicer->channelState(4).bend, 0.0);
    EXPECT_DOUBLE_EQ(voicer->channelState(4).modulation, 0.0);
    EXPECT_FALSE(voicer->channelState(4).sustainDown);
    EXPECT_TRUE(voice->released);
}

// Controller 123 on channel 3 releases notes on channels 0, 5 and 15 and lifts channel 5's pedal.
// The voices keep sounding their release.
TEST_F(VoicerMidi, AllNotesOffOnOneChannelReleasesEveryChannel) {
    play(0x90, 60, 100);
    play(0x95, 62, 100);
    play(0x9F, 64, 100);
    play(0xB5, 64, 127);
    play(0xB3, 123, 0);
    EXPECT_TRUE(heldKeys().empty());
    EXPECT_EQ(sounding().size(), 3u); // releasing, not cut
    EXPECT_FALSE(voicer->channelState(5).sustainDown);
}

// While the pedal is down, a note-off only marks the voice sustained and the key still counts as
// held.
TEST_F(VoicerMidi, SustainPedalHoldsReleasedNotesUntilItLifts) {
    play(0xB0, 64, 127);
    play(0x90, 60, 100);
    play(0x90, 62, 100);
    play(0x80, 60, 0);
    TestVoice* sustainedVoice = voiceOf(60);
    EXPECT_TRUE(sustainedVoice->sustained);
    EXPECT_EQ(heldKeys(), (std::vector<std::int32_t>{60, 62}));

    // A pedal value of 63 counts as lifted, releasing the sustained voice with its note-off
    // recorded.
    play(0xB0, 64, 63);
    EXPECT_EQ(heldKeys(), (std::vector<std::int32_t>{62}));
    EXPECT_FALSE(sustainedVoice->sustained);
    EXPECT_TRUE(sustainedVoice->noteOffSeen);

    play(0x80, 62, 0); // pedal up: releases at once
    EXPECT_TRUE(heldKeys().empty());
}

// Lifting the pedal releases only the voice that was sustained. The new voice for the same key
// holds until its own note-off.
TEST_F(VoicerMidi, LiftingThePedalKeepsAKeyStruckAgainAndStillHeld) {
    play(0xB0, 64, 127);
    play(0x90, 60, 100);
    play(0x80, 60, 0);
    play(0x90, 60, 100); // struck again: the sustained voice releases, a new one holds the key
    play(0xB0, 64, 0);
    EXPECT_EQ(heldKeys(), (std::vector<std::int32_t>{60}));
    play(0x80, 60, 0);
    EXPECT_TRUE(heldKeys().empty());
}

// The log records every note start. Releasing the top key restarts the newest key still on the
// stack. Releasing a lower key just drops it. A note-off for a key never stacked changes nothing.
TEST_F(VoicerMidi, MonoChannelBringsBackTheKeyHeldBefore) {
    struct Case {
        std::string name;
        std::vector<std::int32_t> keys; // positive: note-on, negative: note-off
        std::vector<std::int32_t> starts;
    };
    const std::vector<Case> cases = {
        {"releasing the top restarts the one below", {60, 64, 67, -67}, {60, 64, 67, 64}},
        {"releasing a key below the top is silent", {60, 64, 67, -64}, {60, 64, 67}},
        {"then releasing the top skips it", {60, 64, 67, -64, -67}, {60, 64, 67, 60}},
        {"down to the last key", {60, 64, -64, -60}, {60, 64, 60}},
        {"a stray note-off leaves the stack alone", {60, 64, -70, -64}, {60, 64, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(16);
        voicer->setMono(0, true);
        for (const std::int32_t key : c.keys) {
            play(key > 0 ? 0x90 : 0x80, static_cast<std::uint8_t>(key > 0 ? key : -key),
                 key > 0 ? 100 : 0);
        }
        EXPECT_EQ(startedKeys, c.starts);
    }
}

TEST_F(VoicerMidi, MonoStackForgetsOnSwitchAndIgnoresKeysBeyondItsCapacity) {
    voicer->setMono(0, true);
    play(0x90, 60, 100);
    play(0x90, 64, 100);
    // Switching mono off and on empties the stack, so releasing 64 afterwards brings back nothing.
    voicer->setMono(0, false);
    voicer->setMono(0, true);
    play(0x80, 64, 0);
    EXPECT_EQ(startedKeys, (std::vector<std::int32_t>{60, 64}));

    build(32);
    voicer->setMono(0, true);
    // One key more than the stack holds is played, and the last key finds no room.
    for (std::int32_t key = 40; key < 40 + NoteStack::kCapacity + 1; ++key) {
        play(0x90, static_cast<std::uint8_t>(key), 100);
    }
    EXPECT_EQ(voicer->channelState(0).noteStack.count(), NoteStack::kCapacity);
    startedKeys.clear();
    play(0x80, 55, 0); // the key that found no room
    // Releasing the unstored key starts nothing, while releasing 54, the stack's top, restarts 53
    // below it.
    play(0x80, 54, 0);
    EXPECT_EQ(startedKeys, (std::vector<std::int32_t>{53}));
}

} // namespace
