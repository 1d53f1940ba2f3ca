// The factory bank as every new synthesizer loads it: its channel setup, and 128 programs that
// all sound, stay finite and come out at comparable levels.
#include "synth/BankFormat.h"
#include "synth/OscillatorTables.h"
#include "synth/Pell.h"
#include "synth/PellVoices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Halvern {
namespace {

// Stand-alone host callback: it reports version 2400 and answers 0 to everything else, recording
// nothing.
std::intptr_t host(EffectRecord*, std::int32_t request, std::int32_t, std::intptr_t, void*, float) {
    return request == hostVersion ? 2400 : 0;
}

class FactoryBank : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test builds a new Pell, so channel and program changes made by one test never reach
        // another.
        effect = std::make_unique<Pell>(&host);
        ASSERT_NE(effect->voices(), nullptr);
        // engine is borrowed from effect and is valid only as long as effect lives.
        engine = effect->voices();
    }
    std::unique_ptr<Pell> effect;
    PellVoices* engine = nullptr;
};

TEST_F(FactoryBank, LoadsItsChannelSetup) {
    EXPECT_EQ(engine->currentChannel(), 0);
    EXPECT_EQ(engine->voiceLimit(), 16);
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(engine->programOfChannel(c), c);
        EXPECT_EQ(engine->channelState(c).outputPair, 0);
        // Volume and pan are stored as fractions of 127. Channel 0 has 60/127 ≈ 0.472 for both;
        // the other channels have volume 99/127 ≈ 0.780 and pan 63/127 ≈ 0.496.
        EXPECT_DOUBLE_EQ(engine->channelState(c).volume, (c == 0 ? 60 : 99) / 127.0);
        EXPECT_DOUBLE_EQ(engine->channelState(c).pan, (c == 0 ? 60 : 63) / 127.0);
    }
    char name[kProgramNameSize];
    effect->copyCurrentProgramName(name);
    EXPECT_STREQ(name, "Tarsk Factory");
}

TEST_F(FactoryBank, EveryProgramHasAName) {
    // insert returns false in .second when a name is already present, which catches programs that
    // share a name.
    std::set<std::string> names;
    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        const std::string name(engine->program(p).nameText());
        EXPECT_NE(name, "Default") << p;
        EXPECT_TRUE(names.insert(name).second) << "program " << p << " repeats " << name;
    }
}

// Middle C at velocity 100, held for a second and a half and then released. The window spans
// about 3 dB either side of the bank's typical peak: quieter programs would vanish under the
// others in a song, louder ones would clip in chords.
TEST_F(FactoryBank, EveryProgramSoundsWithinACommonLevelRange) {
    constexpr float kRate = 44100.0f;
    constexpr std::int32_t kBlock = 512;
    // At 512 samples per block, 130 blocks are 66560 samples, about 1.51 s held. The 43 release
    // blocks are 22016 samples, about 0.50 s.
    constexpr std::int32_t kHeldBlocks = 130;
    constexpr std::int32_t kReleaseBlocks = 43;
    // 0.15 and 0.45 are about −16.5 and −6.9 dBFS, a factor of 3 apart.
    constexpr double kQuietest = 0.15;
    constexpr double kLoudest = 0.45;
    // This is the zero-based channel in the low nibble of the status byte, so 0xC0 | 1 gives 0xC1.
    constexpr std::int32_t kChannel = 1;
    effect->changeSampleRate(kRate);
    effect->changeMaxBlockSize(kBlock);

    std::array<std::vector<float>, Pell::kOutputCount> buffers;
    std::array<float*, Pell::kOutputCount> outputs{};
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        buffers[i].resize(kBlock);
        outputs[i] = buffers[i].data();
    }
    auto send = [&](std::uint8_t status, std::uint8_t first, std::uint8_t second) {
        MidiEvent event = midiEvent(status, first, second);
        struct {
            EventList list;
            KytEvent* more[1];
        } events{};
        events.list.count = 1;
        // event lives in the lambda's frame, so the pointer is valid only during this
        // consumeEvents call.
        events.list.events[0] = reinterpret_cast<KytEvent*>(&event);
        effect->consumeEvents(&events.list);
    };

    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        SCOPED_TRACE(std::to_string(p) + " " + std::string(engine->program(p).nameText()));
        // Cycled for every program, so each measurement starts from a new activation.
        effect->deactivateAudio();
        effect->activateAudio();
        send(0xC0 | kChannel, static_cast<std::uint8_t>(p), 0);
        send(0x90 | kChannel, 60, 100);
        double peak = 0.0;
        bool finite = true;
        for (std::int32_t b = 0; b < kHeldBlocks + kReleaseBlocks; ++b) {
            // The note-off goes out before block 130 is rendered, so the last 43 blocks hold only
            // the release.
            if (b == kHeldBlocks) {
                send(0x80 | kChannel, 60, 0);
            }
            effect->renderReplacing(nullptr, outputs.data(), kBlock);
            // The peak is taken across every output, not just one pair.
            for (const std::vector<float>& buffer : buffers) {
                for (const float x : buffer) {
                    // Once any sample is NaN or infinite, finite stays false for the rest of that
                    // program.
                    finite = finite && std::isfinite(x);
                    peak = std::max(peak, std::abs(static_cast<double>(x)));
                }
            }
        }
        EXPECT_TRUE(finite);
        EXPECT_GE(peak, kQuietest);
        EXPECT_LE(peak, kLoudest);
    }
}

} // namespace
} // namespace Halvern
