// The synthesizer's notes as a host hears them: pitch, glide, filter tracking, envelope times,
// stealing, routing and bounded output under extreme settings.
#include "synth/dsp/ADSR.h"
#include "tests/synth/engine/TarskHost.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Halvern {
namespace {

using namespace ParameterId;

struct PitchCase {
    std::int32_t key;
    float rate;
    float range1;   // oscillator 1's range setting
    double octaves; // the range's shift
};

class NotePitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(NotePitch, MatchesTheKeyAtEveryRate) {
    const PitchCase c = GetParam();
    TarskHost host(c.rate, 512);
    Sound s = plainTriangle();
    s[range1] = c.range1;
    host.sound(0, s);
    host.noteOn(0, c.key);
    host.renderSeconds(0.5);
    const std::vector<float>& left = host.outputs[0];
    const double expected = keyHertz(c.key + 12.0 * c.octaves);
    EXPECT_NEAR(fundamental(left, c.rate, left.size() / 5, left.size()), expected, expected * 5e-4);
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndRates, NotePitch,
    ::testing::Values(PitchCase{33, 22050.0f, 0.6f, 0.0}, PitchCase{57, 44100.0f, 0.6f, 0.0},
                      PitchCase{69, 48000.0f, 0.6f, 0.0}, PitchCase{81, 96000.0f, 0.6f, 0.0},
                      PitchCase{45, 192000.0f, 0.6f, 0.0},
                      // A setting just below a step keeps the lower one.
                      PitchCase{69, 44100.0f, 0.3999f, -2.0}, PitchCase{45, 44100.0f, 1.0f, 2.0}));

// A note slides from the channel's last key to its own in 2 * glide^4 seconds, linearly in pitch,
// and then stays on it. A nonsense rate from the host (0 Hz) after the real one changes nothing:
// the voices keep the rate the engine last applied.
TEST(Glide, TakesTwiceTheFourthPowerOfTheSettingInSeconds) {
    constexpr float kRate = 44100.0f;
    const struct {
        float glide;
        bool nonsenseRate;
    } cases[] = {{0.5f, false}, {0.7f, false}, {0.5f, true}};
    for (const auto [glide, nonsenseRate] : cases) {
        SCOPED_TRACE(::testing::Message() << glide << (nonsenseRate ? ", after 0 Hz" : ""));
        TarskHost host(kRate, 256);
        if (nonsenseRate) {
            host.requestSampleRate(0.0f);
        }
        Sound s = plainTriangle();
        s[ParameterId::glide] = glide;
        host.sound(0, s);
        host.noteOn(0, 45);
        host.renderSeconds(0.1);
        host.noteOff(0, 45);
        host.noteOn(0, 69);
        host.clearOutputs();
        const double seconds = 2.0 * std::pow(glide, 4.0);
        host.renderSeconds(seconds + 0.3);
        const std::vector<float>& left = host.outputs[0];
        const auto at = [&](double t) { return static_cast<std::size_t>(t * kRate); };
        EXPECT_NEAR(fundamental(left, kRate, at(0.45 * seconds), at(0.55 * seconds)),
                    keyHertz(57.0), keyHertz(57.0) * 0.01);
        EXPECT_NEAR(fundamental(left, kRate, at(seconds + 0.02), left.size()), keyHertz(69.0),
                    keyHertz(69.0) * 5e-4);
    }
}

// With glide 0 the channel's glide memory is not written: a later note with glide on has
// nothing to slide from.
TEST(Glide, SettingZeroLeavesTheGlideMemoryAlone) {
    constexpr float kRate = 44100.0f;
    TarskHost host(kRate, 256);
    host.sound(0, plainTriangle());
    host.noteOn(0, 45);
    host.renderSeconds(0.1);
    host.noteOff(0, 45);
    host.renderSeconds(0.1);
    host.parameter(0, glide, 0.7f);
    host.noteOn(0, 69);
    host.clearOutputs();
    host.renderSeconds(0.05);
    EXPECT_NEAR(fundamental(host.outputs[0], kRate, 0, host.outputs[0].size()), keyHertz(69.0),
                keyHertz(69.0) * 5e-4);
}

// Noise through the resonant 2-pole filter rings at a frequency proportional to the cutoff;
// its zero crossings show how far the cutoff moves over an octave of keys.
TEST(FilterTracking, KeyboardSwitchesMoveTheCutoffWithTheKey) {
    constexpr float kRate = 44100.0f;
    struct Case {
        float keyboard1;
        float keyboard2;
        double octaveRatio;
    };
    for (const Case c : {Case{0, 0, 1.0}, Case{1, 0, std::cbrt(2.0)}, Case{0, 1, std::cbrt(4.0)},
                         Case{1, 1, 2.0}}) {
        SCOPED_TRACE(c.octaveRatio);
        std::array<double, 2> ringing{};
        for (std::size_t n = 0; n < 2; ++n) {
            TarskHost host(kRate, 256);
            Sound s = plainTriangle();
            s[mix1] = 0.0f;
            s[noise] = 1.0f;
            s[cutoff] = 0.3f;
            s[q] = 1.0f;
            s[keyboard1] = c.keyboard1;
            s[keyboard2] = c.keyboard2;
            host.sound(0, s);
            host.noteOn(0, n == 0 ? 41 : 53);
            host.renderSeconds(2.0);
            ringing[n] = fundamental(host.outputs[0], kRate, 0, host.outputs[0].size());
        }
        EXPECT_NEAR(ringing[1] / ringing[0], c.octaveRatio, c.octaveRatio * 0.03);
    }
}

// The amplifier reaches 1 - 0.5^3.302585 of its level halfway through its attack, and the note
// falls silent when its release ends.
TEST(Envelopes, AttackAndReleaseLastTheirTimesInFrames) {
    constexpr float kRate = 48000.0f;
    constexpr float kAttack = 0.45f;
    constexpr float kDecay = 0.5f; // the release follows it with the release switch on
    TarskHost host(kRate, 128);
    Sound s = plainTriangle();
    s[vcaAttack] = kAttack;
    s[vcaDecay] = kDecay;
    s[adsrRelease] = 1.0f;
    host.sound(0, s);
    host.noteOn(0, 81); // 880 Hz: a window of 55 frames holds a full cycle
    const double attackFrames = ADSR::settingToSeconds(kAttack) * kRate;
    host.render(static_cast<std::int32_t>(attackFrames) + 4800);
    const std::vector<float>& left = host.outputs[0];
    const float full = peak(left, left.size() - 4000);
    const double halfLevel = 1.0 - std::pow(0.5, 3.302585);
    std::size_t reached = 0;
    while (peak(left, reached, reached + 55) < halfLevel * full) {
        ++reached;
    }
    // Sampled triangle peaks jitter by a few percent from cycle to cycle.
    EXPECT_NEAR(static_cast<double>(reached + 55), attackFrames * 0.5, attackFrames * 0.015);

    host.noteOff(0, 81);
    host.clearOutputs();
    const double releaseFrames = ADSR::settingToSeconds(kDecay) * kRate;
    host.render(static_cast<std::int32_t>(releaseFrames) + 2000);
    EXPECT_NEAR(static_cast<double>(soundEnd(host.outputs[0])), releaseFrames,
                releaseFrames * 0.01);
}

// A voice taken for a new note fades in the quick release (a 0.15 setting) instead of its own
// long one, and a voice taken before it was ever heard makes no sound at all.
TEST(Stealing, TakenVoiceFadesInTheQuickRelease) {
    constexpr float kRate = 44100.0f;
    TarskHost host(kRate, 64);
    host.channelSetting(0, maxVoices, 0.0f); // one voice
    host.channelSetting(1, channelOutput, 1.0f / 3.0f);
    Sound s = plainTriangle();
    s[adsrRelease] = 1.0f;
    s[vcaDecay] = 0.7f; // a release of seconds
    host.sound(0, s);
    host.sound(1, s);
    host.noteOn(0, 57);
    host.render(640);
    host.noteOn(1, 60);
    host.clearOutputs();
    host.render(4410);
    const double quickFrames = ADSR::settingToSeconds(0.15f) * kRate;
    const auto fadeEnd = static_cast<double>(soundEnd(host.outputs[0]));
    EXPECT_GT(fadeEnd, quickFrames * 0.9);
    EXPECT_LE(fadeEnd, quickFrames + 64.0);
    EXPECT_GT(peak(host.outputs[2]), 0.1f) << "the new note sounds on its channel's pair";
}

TEST(Stealing, VoiceTakenBeforeItsFirstBlockIsNeverHeard) {
    TarskHost host(44100.0f, 64);
    host.channelSetting(0, maxVoices, 0.0f);
    host.channelSetting(1, channelOutput, 1.0f / 3.0f);
    host.sound(0, plainTriangle());
    host.sound(1, plainTriangle());
    host.noteOn(0, 57);
    host.noteOn(1, 60);
    host.render(2048);
    EXPECT_EQ(peak(host.outputs[0]), 0.0f);
    EXPECT_EQ(peak(host.outputs[1]), 0.0f);
    EXPECT_GT(peak(host.outputs[2]), 0.1f);
}

// Channel c plays on output pair c mod 4 and nowhere else.
TEST(Routing, EveryChannelIsHeardOnItsOwnOutputPair) {
    TarskHost host(44100.0f, 256);
    for (std::int32_t c = 0; c < 16; ++c) {
        host.channelSetting(c, channelOutput, static_cast<float>(c % 4) / 3.0f);
        host.sound(c, plainTriangle());
    }
    for (std::int32_t c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        host.clearOutputs();
        host.noteOn(c, 60);
        host.render(1024);
        host.noteOff(c, 60);
        host.render(4096); // the release ends
        for (std::size_t o = 0; o < host.outputs.size(); ++o) {
            const bool own = o / 2 == static_cast<std::size_t>(c % 4);
            EXPECT_EQ(peak(host.outputs[o]) > 0.1f, own) << "output " << o;
            EXPECT_LT(soundEnd(host.outputs[o]), 1024u + 2048u) << "the note ended";
        }
    }
}

// A host may pass null for outputs it does not use: the connected output of a pair still gets
// its full signal, and a channel with no output at all renders nothing and does not crash.
TEST(Routing, UnconnectedOutputsAreSkipped) {
    TarskHost reference(44100.0f, 256);
    reference.sound(0, plainTriangle());
    reference.noteOn(0, 60);
    reference.render(2048);
    for (const auto& missing : {std::array<bool, 2>{true, false}, std::array<bool, 2>{false, true},
                                std::array<bool, 2>{false, false}}) {
        TarskHost host(44100.0f, 256);
        host.connected[0] = !missing[0];
        host.connected[1] = !missing[1];
        host.sound(0, plainTriangle());
        host.noteOn(0, 60);
        host.render(2048);
        for (std::size_t o = 0; o < 2; ++o) {
            if (!missing[o]) {
                EXPECT_EQ(host.outputs[o], reference.outputs[o]) << "output " << o;
            }
        }
    }
}

// Every source at full level into either filter at full resonance, swept by the envelope,
// the wheel and the velocity: the output stays finite and does not grow.
TEST(ExtremeSettings, OutputStaysFiniteAndBounded) {
    constexpr float kRate = 44100.0f;
    for (const float fourPole : {0.0f, 1.0f}) {
        SCOPED_TRACE(fourPole);
        TarskHost host(kRate, 256);
        Sound s = plainTriangle();
        for (const std::int32_t id :
             {mix1, mix2, mix3, noise, q, filterAmount, filterVelocity, oscModulation,
              filterModulation, keyboard1, keyboard2, osc3Control}) {
            s[static_cast<std::size_t>(id)] = 1.0f;
        }
        s[wave1] = 0.4f;
        s[wave2] = 1.0f;
        s[wave3] = 0.6f;
        s[modmix] = 0.5f;
        s[filterDecay] = 0.3f;
        s[filterSustain] = 0.2f;
        s[twoOrFourPole] = fourPole;
        host.sound(0, s);
        host.controller(0, 1, 127);
        for (const std::int32_t key : {0, 24, 48, 72, 96, 127}) {
            host.noteOn(0, key, 127);
        }
        host.renderSeconds(3.0);
        const std::vector<float>& left = host.outputs[0];
        for (const float x : left) {
            ASSERT_TRUE(std::isfinite(x));
        }
        const std::size_t second = static_cast<std::size_t>(kRate);
        EXPECT_LT(peak(left), 50.0f); // six voices at full level peak below 10
        EXPECT_LT(peak(left, 2 * second), 1.5f * peak(left, 0, second));
    }
}

// At the lowest rate the highest pitch steps more than a whole cycle per frame; the phase
// must stay in range however long the note lasts, or the oscillator would stop.
TEST(LongNotes, TopPitchAtTheLowestRateKeepsSounding) {
    constexpr float kRate = 22050.0f;
    TarskHost host(kRate, 1024);
    Sound s = plainTriangle();
    s[range1] = 1.0f;
    host.sound(0, s);
    host.noteOn(0, 127);
    host.renderSeconds(50.0);
    const std::vector<float>& left = host.outputs[0];
    const auto second = static_cast<std::size_t>(kRate);
    const float first = peak(left, 0, second);
    EXPECT_GT(first, 0.1f);
    EXPECT_NEAR(peak(left, left.size() - second), first, first * 0.05f);
}

} // namespace
} // namespace Halvern
