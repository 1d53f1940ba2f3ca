// What Tarsk answers a host about its programs: bank names, the single host program, MIDI
// program reports and the output labels.
#include "tests/synth/engine/EngineFixture.h"

#include <cstring>
#include <string>

namespace Halvern {
namespace {

using PluginAnswers = EngineFixture;

// Index 127 is the last slot the bank answers for, and 128 and -1 are both refused. Before each
// refused call the buffer is refilled with "untouched", so the second check shows a refusal writes
// nothing into the caller's buffer.
TEST_F(PluginAnswers, BankProgramNamesByIndex) {
    engine->renameProgram(127, "Last One");
    char name[kProgramNameSize] = "untouched";
    EXPECT_TRUE(effect->copyProgramNameAt(-1, 127, name));
    EXPECT_STREQ(name, "Last One");
    for (std::int32_t outside : {128, -1}) {
        std::strcpy(name, "untouched");
        EXPECT_FALSE(effect->copyProgramNameAt(0, outside, name)) << outside;
        EXPECT_STREQ(name, "untouched");
    }
}

// The name set here belongs to the host's single program only. None of the bank's kProgramCount
// programs changes, and each keeps "Default". Asking to select program 3 still leaves the host's
// index at 0.
TEST_F(PluginAnswers, HostProgramIsOneNameApartFromTheBank) {
    effect->renameCurrentProgram("Evening Set");
    char name[kProgramNameSize];
    effect->copyCurrentProgramName(name);
    EXPECT_STREQ(name, "Evening Set");
    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        ASSERT_EQ(engine->program(p).nameText(), "Default") << p;
    }
    effect->selectProgram(3);
    EXPECT_EQ(effect->currentProgramIndex(), 0) << "the host has one program";
}

// Each channel is asked twice, to show that reading the answer does not clear it. Channels 16 and
// -1 lie outside 0 to 15 and answer false. The three MIDI program queries for channel 0 all return
// 0.
TEST_F(PluginAnswers, MidiProgramsChangedAnswersTrueOnEveryCallAfterConstruction) {
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        EXPECT_TRUE(effect->midiProgramsChanged(c)) << c;
        EXPECT_TRUE(effect->midiProgramsChanged(c)) << c;
    }
    EXPECT_FALSE(effect->midiProgramsChanged(16));
    EXPECT_FALSE(effect->midiProgramsChanged(-1));
    char name[64] = {};
    EXPECT_EQ(effect->copyMidiProgramName(0, name), 0);
    EXPECT_EQ(effect->currentMidiProgram(0, name), 0);
    EXPECT_EQ(effect->copyMidiProgramCategory(0, name), 0);
}

// Output 7, counted from zero, still gets a label. Before asking for output 8, the struct is
// filled with 0x5A bytes, so the memcmp proves the refused call wrote nothing into it.
TEST_F(PluginAnswers, OutputLabelsStopAtTheEighthOutput) {
    PinInfo info{};
    EXPECT_TRUE(effect->describeOutput(7, &info));
    EXPECT_STREQ(info.label, "Tarsk 8");
    EXPECT_EQ(info.flags, 3);
    PinInfo untouched{};
    std::memset(&untouched, 0x5A, sizeof untouched);
    PinInfo outside = untouched;
    EXPECT_FALSE(effect->describeOutput(8, &outside));
    EXPECT_EQ(std::memcmp(&outside, &untouched, sizeof outside), 0);
}

} // namespace
} // namespace Halvern
