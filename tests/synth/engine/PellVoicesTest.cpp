// The multi-timbral engine: programs per channel, copy, paste and compare, MIDI program changes
// and controllers, mono lists, glide memories, output pairs and the render pass.
#include "tests/synth/engine/EngineFixture.h"

#include <cstring>
#include <string>

namespace Halvern {
namespace {

using MultiTimbral = EngineFixture;

// The whole object is compared byte for byte, name text included, so two records match only if
// every field and every byte of the name agree.
bool sameRecord(const ProgramRecord& a, const ProgramRecord& b) {
    return std::memcmp(&a, &b, sizeof(ProgramRecord)) == 0;
}

// A default-constructed ProgramRecord is the reference: each program must equal it, and channel c
// starts on program c with output pair 0.
TEST_F(MultiTimbral, StartsWithFreshProgramsOnePerChannel) {
    const ProgramRecord fresh;
    EXPECT_EQ(fresh.nameText(), "Default");
    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        EXPECT_TRUE(sameRecord(engine->program(p), fresh)) << p;
    }
    for (std::int32_t c = 0; c < 16; ++c) {
        EXPECT_EQ(engine->programOfChannel(c), c);
        EXPECT_EQ(engine->channelState(c).outputPair, 0);
        EXPECT_EQ(engine->ampEnvelope(c).levelSetting(), 2.0f);
        // The filter envelope's level is the amount squared and halved, as the program-change test
        // also checks: 0.5 * 0.5 * 0.5 = 0.125.
        EXPECT_EQ(engine->filterEnvelope(c).levelSetting(), 0.125f); // amount 0.5
        EXPECT_EQ(engine->filterEnvelope(c).sustainSetting(), 0.5f);
        EXPECT_EQ(engine->ampEnvelope(c).releaseSetting(), 0.1f);
    }
    EXPECT_EQ(engine->currentChannel(), 0);
    // The voice limit of 32 sits below the 128 voices the engine holds, and the editor shows that
    // limit as 0.5.
    EXPECT_EQ(engine->voiceLimit(), 32);
    EXPECT_EQ(effect->editorValue(ParameterId::maxVoices), 0.5f);
    EXPECT_EQ(engine->voiceCount(), 128);
    EXPECT_TRUE(effect->midiProgramsFlag());
    // take reads the flag and clears it, which is why later tests call it once to discard what is
    // pending before the step they check.
    EXPECT_TRUE(effect->takeProgramNamesChanged());
}

// Channels 0 and 1 play program 7, so a controller on channel 1 writes the program that channel
// 0's voice also plays.
TEST_F(MultiTimbral, ChannelsOnOneProgramShareItsSoundButNotTheirEnvelopes) {
    programChange(0, 7);
    programChange(1, 7);
    noteOn(0, 60);
    ProbeVoice* voice = voiceOf(0, 60);
    ASSERT_NE(voice, nullptr);

    controller(1, 74, 127); // cutoff
    EXPECT_EQ(engine->channelParameter(0, ParameterId::cutoff), 1.0f);
    // Cutoff is a full-update parameter, so the voice sounding on channel 0 gets exactly one full
    // update from channel 1's controller.
    EXPECT_EQ(voice->fullUpdates, 1);

    // Envelope settings live per channel, so filter sustain changes only channel 1's envelope and
    // channel 0 keeps the default 0.5.
    controller(1, 39, 127); // filter sustain
    EXPECT_EQ(engine->filterEnvelope(1).sustainSetting(), 1.0f);
    EXPECT_EQ(engine->filterEnvelope(0).sustainSetting(), 0.5f);
}

TEST_F(MultiTimbral, CompareTwiceReturnsToTheEdit) {
    effect->applyEditorValue(ParameterId::cutoff, 0.9f);
    effect->applyEditorValue(ParameterId::vcaAttack, 0.3f);

    // The first compare restores the snapshot, which here is the fresh program (cutoff 0.5, attack
    // 0.0), and the envelopes follow it.
    effect->applyEditorValue(ParameterId::compare, 1.0f);
    EXPECT_EQ(engine->program(0).cutoff, 0.5f);
    EXPECT_EQ(engine->ampEnvelope(0).attackSetting(), 0.0f);

    effect->applyEditorValue(ParameterId::compare, 1.0f);
    EXPECT_EQ(engine->program(0).cutoff, 0.9f);
    EXPECT_EQ(engine->ampEnvelope(0).attackSetting(), 0.3f);
}

TEST_F(MultiTimbral, PasteOnAnotherChannelDuplicatesTheWholeProgram) {
    effect->applyEditorValue(ParameterId::cutoff, 0.8f);
    effect->applyEditorValue(ParameterId::vcaAttack, 0.3f);
    effect->applyEditorValue(ParameterId::monoPoly, 1.0f);
    effect->renameProgram(0, "Bright Lead");
    effect->applyEditorValue(ParameterId::copy, 1.0f);

    // The current channel is spread over 16 channels as c / 15, so 6 / 15 selects channel 6.
    effect->applyEditorValue(ParameterId::currentChannel, 6.0f / 15.0f);
    // The pending names flag from start-up is discarded, so the later check sees only the paste's
    // own report.
    static_cast<void>(effect->takeProgramNamesChanged());
    effect->applyEditorValue(ParameterId::paste, 1.0f);
    EXPECT_TRUE(sameRecord(engine->program(6), engine->program(0)));
    EXPECT_EQ(engine->program(6).nameText(), "Bright Lead");
    EXPECT_TRUE(effect->takeProgramNamesChanged());
    // The channel took on the pasted program's settings.
    EXPECT_EQ(engine->ampEnvelope(6).attackSetting(), 0.3f);
    EXPECT_TRUE(engine->channelState(6).mono);

    // Compare brings back what the channel played before the paste.
    effect->applyEditorValue(ParameterId::compare, 1.0f);
    // The snapshot of channel 6 was the fresh record it started with, so compare undoes the paste,
    // mono switch included.
    EXPECT_TRUE(sameRecord(engine->program(6), ProgramRecord{}));
    EXPECT_FALSE(engine->channelState(6).mono);
}

TEST_F(MultiTimbral, SelectingAChannelKeepsNotesAndSelectingAProgramCutsThem) {
    noteOn(0, 60);
    // 1 / 15 selects channel 1 while channel 0's note keeps sounding.
    effect->applyEditorValue(ParameterId::currentChannel, 1.0f / 15.0f);
    EXPECT_NE(voiceOf(0, 60), nullptr);

    noteOn(1, 62);
    static_cast<void>(effect->takeParametersChanged());
    // 20 / 127 selects program 20 for channel 1, which cuts channel 1's note but leaves channel
    // 0's.
    effect->applyEditorValue(ParameterId::channelProgram, 20.0f / 127.0f);
    EXPECT_EQ(voiceOf(1, 62), nullptr);
    EXPECT_NE(voiceOf(0, 60), nullptr);
    EXPECT_EQ(engine->programOfChannel(1), 20);
    EXPECT_EQ(engine->channelProgram(1), 1); // the last MIDI program change is another matter
    EXPECT_TRUE(effect->takeParametersChanged());
}

TEST_F(MultiTimbral, MidiProgramChanges) {
    noteOn(3, 60);
    // A program change to the program already playing keeps the channel's notes.
    programChange(3, 3); // the program it already plays
    EXPECT_NE(voiceOf(3, 60), nullptr);

    // Channel 3 is not the one the editor shows: its notes are cut, its envelopes, releases,
    // mono mode and spread follow the new program, and the editor's compare snapshot stays. The
    // program's notes on other channels are left as they sound.
    engine->program(40).filterAttack = 0.7f;
    engine->program(40).filterAmount = 0.6f;
    engine->program(40).setSwitch(ProgramSwitch::adsrRelease, true);
    engine->program(40).ampDecay = 0.45f;
    engine->program(40).setSwitch(ProgramSwitch::monoPoly, true);
    engine->program(40).spread = 0.3f;
    programChange(5, 40);
    noteOn(5, 62);
    const ProbeVoice* other = voiceOf(5, 62);
    ASSERT_NE(other, nullptr);
    effect->applyEditorValue(ParameterId::cutoff, 0.9f); // channel 0's edit
    static_cast<void>(effect->takeParametersChanged());
    programChange(3, 40);
    EXPECT_EQ(voiceOf(3, 60), nullptr);
    EXPECT_EQ(engine->programOfChannel(3), 40);
    EXPECT_EQ(engine->channelProgram(3), 40);
    EXPECT_EQ(engine->filterEnvelope(3).attackSetting(), 0.7f);
    // The filter level is amount squared and halved: 0.6 * 0.6 * 0.5 = 0.18.
    EXPECT_EQ(engine->filterEnvelope(3).levelSetting(), 0.6f * 0.6f * 0.5f);
    // With the release switch on, both releases take the amplifier decay of 0.45 instead of the
    // default 0.1.
    EXPECT_EQ(engine->ampEnvelope(3).releaseSetting(), 0.45f);
    EXPECT_EQ(engine->filterEnvelope(3).releaseSetting(), 0.45f);
    EXPECT_TRUE(engine->channelState(3).mono);
    EXPECT_EQ(engine->channelState(3).spread, 0.3f);
    // Channel 5 already plays program 40, so the program change on channel 3 sends no update of
    // any kind to its voice.
    EXPECT_EQ(other->fullUpdates + other->pitchUpdates + other->modulationUpdates, 0);
    EXPECT_FALSE(effect->takeParametersChanged());
    effect->applyEditorValue(ParameterId::compare, 1.0f);
    EXPECT_EQ(engine->program(0).cutoff, 0.5f);

    // On the editor's channel the new program becomes the compare snapshot.
    programChange(0, 41);
    // Program 41 is still fresh, so the snapshot taken at the program change holds cutoff 0.5 and
    // compare undoes the 0.2 edit.
    effect->applyEditorValue(ParameterId::cutoff, 0.2f);
    effect->applyEditorValue(ParameterId::compare, 1.0f);
    EXPECT_EQ(engine->program(41).cutoff, 0.5f);
}

TEST_F(MultiTimbral, ResetControllersDoesNothingHere) {
    noteOn(2, 60);
    // A pitch bend on channel 2 with LSB 0 and MSB 0x60 is 96 * 128 = 12288, above the centre
    // 8192.
    send(0xE2, 0, 0x60); // bend up
    controller(2, 64, 127);
    const double bend = engine->channelState(2).bend;
    ASSERT_NE(bend, 0.0);
    controller(2, 121, 0);
    EXPECT_EQ(engine->channelState(2).bend, bend);
    EXPECT_TRUE(engine->channelState(2).sustainDown);
}

// Sustain (64), controller 3, reset (121) and bank select (0) leave the flag down; the others
// shown raise it.
TEST_F(MultiTimbral, ControllersThatTheEditorShowsRaiseTheChangeFlags) {
    const struct {
        std::int32_t number;
        bool raises;
    } cases[] = {{1, true},   {7, true},  {10, true},   {74, true}, {126, true},
                 {64, false}, {3, false}, {121, false}, {0, false}};
    for (const auto& c : cases) {
        static_cast<void>(effect->takeParametersChanged());
        controller(4, c.number, 100);
        EXPECT_EQ(effect->takeParametersChanged(), c.raises) << "controller " << c.number;
    }
}

TEST_F(MultiTimbral, Controller126SwitchesMonoAndANewNoteMakesTheOldOneFade) {
    // Controller 126 turns mono on from 64 and off at 63 and below, writing the program's switch
    // as well as the channel's state.
    controller(5, 126, 64);
    EXPECT_TRUE(engine->channelState(5).mono);
    EXPECT_TRUE(engine->program(5).hasSwitch(ProgramSwitch::monoPoly));

    noteOn(5, 60);
    render();
    noteOn(5, 64);
    ProbeVoice* first = voiceOf(5, 60);
    ProbeVoice* second = voiceOf(5, 64);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->fading);
    EXPECT_FALSE(second->fading);
    EXPECT_EQ(engine->monoList(5).count(), 2);
    // The fading voice finishes in this pass but is only removed from the mono list in the next.
    render(); // the fading voice ends, and the next pass frees it from the list
    render();
    EXPECT_EQ(voiceOf(5, 60), nullptr);
    EXPECT_EQ(engine->monoList(5).count(), 1);

    controller(5, 126, 63);
    EXPECT_FALSE(engine->channelState(5).mono);
    EXPECT_FALSE(engine->program(5).hasSwitch(ProgramSwitch::monoPoly));
    EXPECT_EQ(engine->monoList(5).count(), 0);
    // Switching mono off empties the list and unlinks the voice that is still sounding.
    EXPECT_EQ(second->monoLink, nullptr);
}

TEST_F(MultiTimbral, ActivationEmptiesGlideMemoriesAndMonoLists) {
    // swapGlideKey stores the new key and answers the previous one, -1 when the channel has none;
    // each channel keeps its own.
    EXPECT_EQ(engine->swapGlideKey(3, 60), -1);
    EXPECT_EQ(engine->swapGlideKey(3, 64), 60);
    EXPECT_EQ(engine->swapGlideKey(4, 50), -1);

    for (std::int32_t c = 0; c < 4; ++c) {
        controller(c, 126, 127);
        noteOn(c, 60);
        noteOn(c, 62);
    }
    for (std::int32_t c = 0; c < 4; ++c) {
        ASSERT_EQ(engine->monoList(c).count(), 2);
    }
    // Activation forgets the glide keys and empties all mono lists while the voices still sound,
    // so their links must be cleared too.
    effect->activateAudio();
    EXPECT_EQ(engine->swapGlideKey(3, 67), -1);
    for (std::int32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(engine->monoList(c).count(), 0);
    }
    for (ProbeVoice* voice : sounding()) {
        EXPECT_EQ(voice->monoLink, nullptr);
    }
    // Voices that end after the reset leave nothing behind.
    effect->deactivateAudio();
    EXPECT_EQ(engine->activeVoiceCount(), 0);
    for (std::int32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(engine->monoList(c).count(), 0);
    }
}

// (c % 4) / 3 sends channels to pairs 0 to 3 in turn; channel 15 is silent, so pair 3 carries only
// channels 3, 7 and 11.
TEST_F(MultiTimbral, SixteenChannelsPlayIntoFourOutputPairs) {
    for (std::int32_t c = 0; c < 16; ++c) {
        effect->applyEditorValue(ParameterId::currentChannel, c / 15.0f);
        effect->applyEditorValue(ParameterId::channelOutput, (c % 4) / 3.0f);
        if (c != 15) {
            noteOn(c, 60 + c); // channel 15 stays silent
        }
    }
    const Block block = render();
    for (std::int32_t pair = 0; pair < 4; ++pair) {
        const float voices = pair == 3 ? 3.0f : 4.0f;
        for (std::int32_t i = 0; i < kBlock; ++i) {
            // Each probe voice adds a constant level, so a pair's buffer is the count of its
            // voices times that level.
            ASSERT_EQ(block.buffers[2 * pair][i], voices * ProbeVoice::kLeftLevel) << pair;
            ASSERT_EQ(block.buffers[2 * pair + 1][i], voices * ProbeVoice::kRightLevel) << pair;
        }
    }
    for (std::int32_t c = 0; c < 16; ++c) {
        EXPECT_EQ(effect->channelActive(c), c != 15) << c;
    }
}

// kStart = 3 * kBlock + 10 falls inside the fourth part, so the second note must start at that
// frame, not at a part boundary.
TEST_F(MultiTimbral, AHostBlockLongerThanTheEnvelopesIsRenderedInParts) {
    constexpr std::int32_t kFrames = 5 * kBlock + 7;
    constexpr std::int32_t kStart = 3 * kBlock + 10;
    noteOn(0, 60);
    send(0x90, 64, 100, kStart);
    const Block block = render(kFrames);
    for (std::int32_t i = 0; i < kFrames; ++i) {
        ASSERT_EQ(block.buffers[0][i], i < kStart ? 1.0f : 2.0f) << "frame " << i;
    }
    for (ProbeVoice* voice : sounding()) {
        // No voice is asked to render more than kBlock frames in one call, however long the host's
        // block.
        EXPECT_LE(voice->longestRender, kBlock);
    }
}

TEST_F(MultiTimbral, VoiceLimitFromTheEditor) {
    // An editor value of 0 gives a limit of 1, so the second note, on another channel, makes the
    // first voice fade.
    effect->applyEditorValue(ParameterId::maxVoices, 0.0f);
    ASSERT_EQ(engine->voiceLimit(), 1);
    noteOn(0, 60);
    noteOn(1, 62);
    EXPECT_TRUE(voiceOf(0, 60)->fading);
    EXPECT_FALSE(voiceOf(1, 62)->fading);
}

// The pool holds kNodeCount nodes; once all are joined, join answers null, and clear returns every
// node to the pool.
TEST(MonoListPool, AnExhaustedPoolLeavesTheVoiceUnlimited) {
    // The same voice joins again and again, so none is told to fade: only the pool runs out.
    Pell effect(nullptr, &ProbeVoice::make);
    ASSERT_NE(effect.voices(), nullptr);
    ProbeVoice voice(*effect.voices());
    MonoListPool pool;
    MonoVoiceList list;
    for (std::int32_t i = 0; i < MonoListPool::kNodeCount; ++i) {
        ASSERT_NE(list.join(pool, voice), nullptr) << i;
    }
    EXPECT_EQ(list.join(pool, voice), nullptr);
    EXPECT_FALSE(voice.fading);
    list.clear(pool);
    EXPECT_EQ(pool.freeCount(), MonoListPool::kNodeCount);
}

} // namespace
} // namespace Halvern
