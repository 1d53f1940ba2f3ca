// The factory bank as every new synthesizer loads it: its channel setup, and 128 programs that
// all sound, stay finite, come out at comparable levels and carry no offset.
#include "synth/engine/BankFormat.h"
#include "synth/dsp/OscillatorTables.h"
#include "synth/plugin/Pell.h"
#include "synth/engine/PellVoices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Halvern {
namespace {

std::intptr_t host(EffectRecord*, std::int32_t request, std::int32_t, std::intptr_t, void*, float) {
    return request == hostVersion ? 2400 : 0;
}

class FactoryBank : public ::testing::Test {
protected:
    static constexpr std::int32_t kBlock = 512;
    static constexpr std::int32_t kHeldBlocks = 130;
    static constexpr std::int32_t kReleaseBlocks = 43;

    void SetUp() override { freshInstance(); }

    void freshInstance() {
        effect = std::make_unique<Pell>(&host);
        ASSERT_NE(effect->voices(), nullptr);
        engine = effect->voices();
    }

    // Middle C at velocity 100 on channel 1 playing program p at 44.1 kHz, held for a second and
    // a half and then released; afterBlock(b, outputs) sees the 8 outputs of every block b.
    template <class AfterBlock> void playMiddleC(std::int32_t p, AfterBlock afterBlock) {
        constexpr std::int32_t kChannel = 1;
        effect->changeSampleRate(44100.0f);
        effect->changeMaxBlockSize(kBlock);
        effect->deactivateAudio();
        effect->activateAudio();
        std::array<std::vector<float>, Pell::kOutputCount> buffers;
        std::array<float*, Pell::kOutputCount> outputs{};
        for (std::size_t i = 0; i < buffers.size(); ++i) {
            buffers[i].resize(kBlock);
            outputs[i] = buffers[i].data();
        }
        send(0xC0 | kChannel, static_cast<std::uint8_t>(p), 0);
        send(0x90 | kChannel, 60, 100);
        for (std::int32_t b = 0; b < kHeldBlocks + kReleaseBlocks; ++b) {
            if (b == kHeldBlocks) {
                send(0x80 | kChannel, 60, 0);
            }
            effect->renderReplacing(nullptr, outputs.data(), kBlock);
            afterBlock(b, std::as_const(buffers));
        }
    }

    std::unique_ptr<Pell> effect;
    PellVoices* engine = nullptr;

private:
    void send(std::uint8_t status, std::uint8_t first, std::uint8_t second) {
        MidiEvent event = midiEvent(status, first, second);
        struct {
            EventList list;
            KytEvent* more[1];
        } events{};
        events.list.count = 1;
        events.list.events[0] = reinterpret_cast<KytEvent*>(&event);
        effect->consumeEvents(&events.list);
    }
};

TEST_F(FactoryBank, LoadsItsChannelSetup) {
    EXPECT_EQ(engine->currentChannel(), 0);
    EXPECT_EQ(engine->voiceLimit(), 16);
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(engine->programOfChannel(c), c);
        EXPECT_EQ(engine->channelState(c).outputPair, 0);
        EXPECT_DOUBLE_EQ(engine->channelState(c).volume, (c == 0 ? 60 : 99) / 127.0);
        EXPECT_DOUBLE_EQ(engine->channelState(c).pan, (c == 0 ? 60 : 63) / 127.0);
    }
    char name[kProgramNameSize];
    effect->copyCurrentProgramName(name);
    EXPECT_STREQ(name, "Tarsk Factory");
}

TEST_F(FactoryBank, EveryProgramHasAName) {
    std::set<std::string> names;
    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        const std::string name(engine->program(p).nameText());
        EXPECT_NE(name, "Default") << p;
        EXPECT_TRUE(names.insert(name).second) << "program " << p << " repeats " << name;
    }
}

// Quieter programs would vanish under the others in a song, louder ones would clip in chords.
// Each program plays the first note of a fresh instance, so it always meets the same random start
// phases: a later note draws others, and the peak of a detuned stack moves with them. The window
// holds the bank's peaks on those first notes (0.110 for program 84 up to 0.477 for program 13).
TEST_F(FactoryBank, EveryProgramSoundsWithinACommonLevelRange) {
    constexpr double kQuietest = 0.10;
    constexpr double kLoudest = 0.50;
    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        freshInstance();
        SCOPED_TRACE(std::to_string(p) + " " + std::string(engine->program(p).nameText()));
        double peak = 0.0;
        bool finite = true;
        playMiddleC(p, [&](std::int32_t, const auto& buffers) {
            for (const std::vector<float>& buffer : buffers) {
                for (const float x : buffer) {
                    finite = finite && std::isfinite(x);
                    peak = std::max(peak, std::abs(static_cast<double>(x)));
                }
            }
        });
        EXPECT_TRUE(finite);
        EXPECT_GE(peak, kQuietest);
        EXPECT_LE(peak, kLoudest);
    }
}

// An offset rises and falls with the amplifier envelope: a thump where a note starts and ends.
// The mean of the held note, weighted so that partial cycles of low notes hardly count.
TEST_F(FactoryBank, EveryProgramIsFreeOfOffset) {
    constexpr std::int32_t kSettled = 17; // the attacks of the bank are over
    constexpr std::size_t kFrames = (kHeldBlocks - kSettled) * kBlock;
    double largest = 0.0;
    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        SCOPED_TRACE(std::to_string(p) + " " + std::string(engine->program(p).nameText()));
        std::array<double, 2> sums{};
        double weights = 0.0;
        playMiddleC(p, [&](std::int32_t b, const auto& buffers) {
            if (b < kSettled || b >= kHeldBlocks) {
                return;
            }
            for (std::int32_t i = 0; i < kBlock; ++i) {
                const auto at = static_cast<double>((b - kSettled) * kBlock + i);
                const double w = 1.0 - std::cos(2.0 * std::numbers::pi * at / kFrames);
                sums[0] += w * buffers[0][i];
                sums[1] += w * buffers[1][i];
                weights += w;
            }
        });
        for (const double sum : sums) {
            EXPECT_LT(std::abs(sum / weights), 0.002);
            largest = std::max(largest, std::abs(sum / weights));
        }
    }
    RecordProperty("largestOffset", std::to_string(largest));
}

} // namespace
} // namespace Halvern
