// The optimised render paths against the plain ones: the grouped 4-pole path against the
// frame-by-frame one (the same notes through aligned output buffers and buffers one float off
// agree exactly, so a frame sounds the same wherever a call starts), the portable four-lane
// arithmetic against the processor's, and blocks that skip a silent oscillator 3 against blocks
// that read it.
#include "synth/dsp/FourLanes.h"
#include "synth/engine/PellVoice.h"
#include "synth/dsp/PellVoiceFrames.h"
#include "synth/dsp/VectorFourPole.h"
#include "tests/synth/engine/TarskHost.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace Halvern {
namespace {

using namespace ParameterId;

Sound fourPoleSaw() {
    Sound s = plainTriangle();
    s[wave1] = 0.4f; // rising sawtooth
    s[mix2] = 0.8f;
    s[wave2] = 0.8f; // wide pulse
    s[cutoff] = 0.55f;
    s[q] = 0.8f;
    s[twoOrFourPole] = 1.0f;
    return s;
}

struct PathCase {
    std::string name;
    Sound sound;
    std::int32_t block;
};

std::vector<PathCase> pathCases() {
    Sound filterEnvelope = fourPoleSaw();
    filterEnvelope[filterAmount] = 0.9f;
    filterEnvelope[filterAttack] = 0.3f;
    filterEnvelope[filterSustain] = 0.3f;
    filterEnvelope[vcaAttack] = 0.2f;
    Sound modulated = filterEnvelope;
    modulated[noise] = 0.5f;
    modulated[oscModulation] = 1.0f;
    modulated[filterModulation] = 1.0f;
    modulated[modmix] = 0.3f;
    modulated[mix3] = 0.4f;
    Sound twoPole = modulated;
    twoPole[twoOrFourPole] = 0.0f;
    return {
        {"PlainConstantEnvelopes", fourPoleSaw(), 64},
        {"PlainRenderedEnvelopes", filterEnvelope, 67}, // grid steps cut into groups and frames
        {"Modulated", modulated, 61},
        {"ShorterThanAGroup", modulated, 3},
        {"TwoPole", twoPole, 64},
    };
}

// Two notes together, then the second alone.
void play(TarskHost& host, const Sound& sound) {
    host.sound(0, sound);
    host.controller(0, 1, 100);
    host.noteOn(0, 40, 110);
    host.noteOn(0, 52, 70);
    host.renderSeconds(0.3);
    host.noteOff(0, 40);
    host.renderSeconds(0.3);
}

struct Difference {
    float largest = 0.0f;
    float peak = 0.0f;
};

Difference compare(const TarskHost& a, const TarskHost& b) {
    Difference d;
    for (std::size_t o = 0; o < 2; ++o) {
        const std::vector<float>& x = a.outputs[o];
        const std::vector<float>& y = b.outputs[o];
        EXPECT_EQ(x.size(), y.size());
        for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
            d.largest = std::max(d.largest, std::abs(x[i] - y[i]));
            d.peak = std::max(d.peak, std::abs(x[i]));
        }
    }
    return d;
}

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class FourPolePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(FourPolePaths, AlignedAndUnalignedBuffersAgreeExactly) {
    const PathCase& c = GetParam();
    TarskHost grouped(44100.0f, c.block);
    TarskHost frameByFrame(44100.0f, c.block, true);
    play(grouped, c.sound);
    play(frameByFrame, c.sound);
    const Difference d = compare(grouped, frameByFrame);
    EXPECT_GT(d.peak, 0.05f);
    EXPECT_EQ(d.largest, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Blocks, FourPolePaths, ::testing::ValuesIn(pathCases()),
                         [](const auto& info) { return info.param.name; });

// Glide blocks always go frame by frame, so a gliding note is the same on both.
TEST(FourPolePaths, GlideBlocksAreNeverGrouped) {
    Sound s = fourPoleSaw();
    s[glide] = 0.8f; // 0.82 seconds
    TarskHost grouped(44100.0f, 64);
    TarskHost frameByFrame(44100.0f, 64, true);
    for (TarskHost* host : {&grouped, &frameByFrame}) {
        host->sound(0, s);
        host->noteOn(0, 40);
        host->render(256);
        host->noteOff(0, 40);
        host->renderSeconds(0.1); // the first note ends
        host->clearOutputs();
        host->noteOn(0, 52);
        host->renderSeconds(0.5);
    }
    const Difference d = compare(grouped, frameByFrame);
    EXPECT_GT(d.peak, 0.05f);
    EXPECT_EQ(d.largest, 0.0f);
}

// Oscillator 3 at gain 0 is neither read nor advanced by the frame loops; the voice moves its
// phase in one skip, which lands where frame-by-frame advances take it, wrapping included.
TEST(FramePaths, SilentOscillatorThreeIsSkippedButKeepsItsPhase) {
    constexpr std::int32_t kBlock = 509;
    const OscillatorTables tables;
    SoundSources sources;
    for (Oscillator* o : {&sources.osc1, &sources.osc2, &sources.osc3}) {
        o->table = &tables.selectWavetable(2, 44100.0 / 2 / 220.0, false);
        o->gain = 0.4;
    }
    sources.osc1.increment = 20.43;
    sources.osc2.increment = 30.9;
    sources.osc2.phase = -2000.25;
    sources.osc3.increment = 3317.7; // close to a whole cycle per frame
    sources.osc3.phase = -4095.5;
    sources.osc3.gain = 0.0;
    TwoPoleFilter filters[2];
    BlockControls controls;
    controls.cutoff = 0.3f;
    controls.ampEnvConstant = 0.9f;
    controls.outputLeft = controls.outputRight = -0.5;
    SoundSources copies[3] = {sources, sources, sources};
    FourPoleFilter fourPole; // for the grouped path, whose phase must land there too
    for (int block = 0; block < 20; ++block) {
        std::vector<float> outputs[2][2];
        for (auto& pair : outputs) {
            pair[0].assign(kBlock, 0.0f);
            pair[1].assign(kBlock, 0.0f);
        }
        renderFrames<FrameProcedure::plain, false, false>(
            copies[0], filters[0], controls, outputs[0][0].data(), outputs[0][1].data(), 0, kBlock);
        renderFrames<FrameProcedure::twoOscillators, false, false>(
            copies[1], filters[1], controls, outputs[1][0].data(), outputs[1][1].data(), 0, kBlock);
        alignas(16) std::array<float, kBlock> left{};
        alignas(16) std::array<float, kBlock> right{};
        renderFourPoleGroups<NativeLanes, FrameProcedure::twoOscillators, false, false>(
            copies[2], fourPole, controls, left.data(), right.data(), kBlock);
        ASSERT_EQ(outputs[0][0], outputs[1][0]) << "block " << block;
        copies[1].osc3.skip(kBlock);
        copies[2].osc3.skip(kBlock);
        for (const SoundSources& skipped : {copies[1], copies[2]}) {
            EXPECT_NEAR(copies[0].osc3.phase, skipped.osc3.phase, 1e-7) << "block " << block;
            EXPECT_LT(std::abs(skipped.osc3.phase), static_cast<double>(kWavetableLength));
        }
    }
    EXPECT_EQ(copies[0].osc1.phase, copies[1].osc1.phase);
}

PellVoice& onlyVoice(TarskHost& host) {
    return static_cast<PellVoice&>(*host.effect().voices()->activeVoices().begin());
}

// The portable lanes give the processor's results exactly: same operations, same rounding.
TEST(FourLaneArithmetic, PortableLanesMatchTheProcessors) {
    constexpr std::int32_t kBlock = 64;
    Sound s = pathCases()[2].sound; // modulated, both envelopes rendering
    s[noise] = 0.0f;
    s[oscModulation] = 0.0f;
    s[filterModulation] = 0.0f;
    std::array<TarskHost, 2> hosts{TarskHost(44100.0f, kBlock), TarskHost(44100.0f, kBlock)};
    struct alignas(16) Outputs {
        std::array<std::array<float, kBlock>, Pell::kOutputCount> buffers;
    };
    std::array<Outputs, 2> outputs{};
    for (const Sound& sound : {s, pathCases()[2].sound}) {
        for (std::size_t h = 0; h < 2; ++h) {
            hosts[h].sound(0, sound);
            hosts[h].controller(0, 1, 100);
            hosts[h].noteOn(0, 45);
        }
        PellVoice& plain = onlyVoice(hosts[0]);
        PellVoice& native = onlyVoice(hosts[1]);
        for (int block = 0; block < 40; ++block) {
            std::array<std::array<float*, Pell::kOutputCount>, 2> pointers{};
            for (std::size_t h = 0; h < 2; ++h) {
                for (std::size_t o = 0; o < Pell::kOutputCount; ++o) {
                    outputs[h].buffers[o].fill(0.0f);
                    pointers[h][o] = outputs[h].buffers[o].data();
                }
            }
            plain.renderBlock<PlainLanes>(pointers[0].data(), kBlock);
            native.renderBlock<NativeLanes>(pointers[1].data(), kBlock);
            ASSERT_EQ(outputs[0].buffers, outputs[1].buffers) << "block " << block;
        }
        for (TarskHost& host : hosts) {
            host.noteOff(0, 45);
            host.renderSeconds(0.2);
        }
    }
}

} // namespace
} // namespace Halvern
