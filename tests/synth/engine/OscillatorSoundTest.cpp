// The oscillators as a listener hears them: no aliasing while vibrato, bend or glide move the
// pitch, no step where a note crosses from one table version to the next, every harmonic that
// fits below half the sample rate, and no aliasing from any wave on a steady note.
#include "tests/synth/dsp/FrequencyAnalysis.h"
#include "tests/synth/engine/TarskHost.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <string>

namespace Halvern {
namespace {

using namespace ParameterId;

constexpr double kRate = 44100.0;
constexpr float kSaw = 0.4f;
constexpr float kSquare = 0.6f;

// The 2-pole filter passes every frequency at the same level where its coefficient u * 1.4 is 1.
float flatCutoff(double rate) {
    const double hertz = 1.0 / 1.4 * 2.0 * rate / std::numbers::pi;
    return static_cast<float>(0.5 + (std::log2(hertz / keyHertz(0)) - (9.0 - 2.0 / 12.0)) / 10.0);
}

Sound openSound(float wave, double rate) {
    Sound s = plainTriangle();
    s[wave1] = wave;
    s[cutoff] = flatCutoff(rate);
    return s;
}

// Rising zero crossings in x[begin, begin + length).
std::int32_t risingCrossings(const std::vector<float>& x, std::size_t begin, std::size_t length) {
    std::int32_t n = 0;
    for (std::size_t i = begin + 1; i < begin + length; ++i) {
        n += x[i - 1] < 0.0f && x[i] >= 0.0f ? 1 : 0;
    }
    return n;
}

// One spectrum per block, from the window in its middle. Answers the power mean of the
// non-harmonic level (dB re the fundamental) over the windows whose fundamental is at least
// lowest hertz. A window where the pitch nearly stops has no fundamental to speak of (the peak
// finder takes a ripple of the wave for one), so a window must also hold about as many cycles
// as lowest hertz makes.
double nonHarmonicLevel(const std::vector<float>& x, double rate, std::size_t block, double lowest,
                        const StretchOptions& options) {
    const std::size_t window = block / 2;
    const double leastCycles = 0.9 * lowest * static_cast<double>(window) / rate;
    double sum = 0.0;
    int windows = 0;
    for (std::size_t at = block / 4; at + window <= x.size(); at += block) {
        const StretchSpectrum s = analyseStretch(x, at, window, rate, options);
        if (s.fundamentalPower > 0.0 && s.fundamental >= lowest &&
            risingCrossings(x, at, window) >= leastCycles) {
            sum += s.nonHarmonicPower / s.fundamentalPower;
            ++windows;
        }
    }
    EXPECT_GT(windows, 10);
    return decibels(sum / windows);
}

double steadyLevel(float wave, std::int32_t key) {
    constexpr std::int32_t kBlock = 2048;
    TarskHost host(kRate, kBlock);
    host.sound(0, openSound(wave, kRate));
    host.noteOn(0, key, 127);
    host.render(12 * kBlock);
    return nonHarmonicLevel(host.outputs[0], kRate, kBlock, 0.0, {});
}

enum class Sweep {
    vibrato, // the wheel fully up: oscillator 3 at 0.3 Hz takes the pitch from 0 to 2 times
    bend,    // an octave up in 2 s, one step per analysis block
    glide,   // from an octave below in 2 s
};

struct SweepCase {
    Sweep sweep;
    float wave;
    std::int32_t key;
    std::int32_t hostBlock; // frames of the host's render calls at 44.1 kHz
};

void PrintTo(const SweepCase& c, std::ostream* os) {
    const char* sweeps[] = {"vibrato", "bend", "glide"};
    *os << sweeps[static_cast<int>(c.sweep)] << (c.wave == kSaw ? " saw " : " square ") << c.key
        << " in calls of " << c.hostBlock;
}

// The key of the highest pitch the sweep reaches.
std::int32_t topKey(const SweepCase& c) {
    return c.sweep == Sweep::glide ? c.key : c.key + 12;
}

// Analysis blocks of 46 ms at any rate, whatever the host's calls; above 44.1 kHz only what lies
// below 22.05 kHz counts.
double sweepLevel(const SweepCase& c, double rate) {
    const auto block = static_cast<std::int32_t>(2048 * rate / kRate);
    TarskHost host(static_cast<float>(rate), static_cast<std::int32_t>(c.hostBlock * rate / kRate));
    Sound s = openSound(c.wave, rate);
    switch (c.sweep) {
    case Sweep::vibrato:
        s[oscModulation] = 1.0f;
        s[range3] = 0.0f; // a slow modulator
        s[osc3] = 0.0f;
        s[wave3] = 0.0f; // triangle
        break;
    case Sweep::bend:
        s[bendRange] = 1.0f;
        break;
    case Sweep::glide:
        s[glide] = 1.0f;
        host.sound(0, s);
        host.noteOn(0, c.key - 12, 127);
        host.render(block);
        host.noteOff(0, c.key - 12);
        host.renderSeconds(0.5);
        host.clearOutputs();
        break;
    }
    host.sound(0, s);
    host.controller(0, 1, c.sweep == Sweep::vibrato ? 127 : 0);
    host.noteOn(0, c.key, 127);
    if (c.sweep == Sweep::bend) {
        constexpr std::int32_t kSteps = 43;
        for (std::int32_t i = 1; i <= kSteps; ++i) {
            const std::int32_t value = 8192 + 8191 * i / kSteps;
            host.midi(0xE0, value & 0x7F, value >> 7);
            host.render(block);
        }
    } else {
        host.renderSeconds(c.sweep == Sweep::vibrato ? 3.4 : 2.0);
    }
    // The vibrato's lower half holds no more than its upper half.
    const double lowest = c.sweep == Sweep::vibrato ? keyHertz(c.key) : 0.0;
    const StretchOptions options{.highest = 2.1 * keyHertz(topKey(c)), .ceiling = kRate / 2};
    return nonHarmonicLevel(host.outputs[0], rate, static_cast<std::size_t>(block), lowest,
                            options);
}

class PitchSweep : public ::testing::TestWithParam<SweepCase> {};

// Stepped and swept pitches carry sidebands of their own; played at twice the rate the same
// sweep has them too, but nothing there folds back below 22.05 kHz.
TEST_P(PitchSweep, AliasesNoMoreThanASteadyNoteAtItsTop) {
    const SweepCase& c = GetParam();
    const double level = sweepLevel(c, kRate);
    const double steady = steadyLevel(c.wave, topKey(c));
    const double unfolded = sweepLevel(c, 2 * kRate);
    RecordProperty("nonHarmonicDb", std::to_string(level));
    EXPECT_LE(level, std::max(steady, unfolded) + 3.0)
        << "steady " << steady << " dB, at twice the rate " << unfolded << " dB";
}

std::vector<SweepCase> sweepCases() {
    std::vector<SweepCase> cases;
    for (const Sweep sweep : {Sweep::vibrato, Sweep::bend, Sweep::glide}) {
        for (const float wave : {kSaw, kSquare}) {
            for (const std::int32_t key : {84, 96, 108}) {
                // The small calls of a live host and the large ones of an offline render.
                for (const std::int32_t hostBlock : {64, 4096}) {
                    cases.push_back({sweep, wave, key, hostBlock});
                }
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SawAndSquare, PitchSweep, ::testing::ValuesIn(sweepCases()));

struct CrossingCase {
    float wave;
    std::int32_t harmonics; // that fit where the note crosses
    std::int32_t hostBlock; // frames of the host's render calls
};

void PrintTo(const CrossingCase& c, std::ostream* os) {
    *os << (c.wave == kSaw ? "saw " : "square ") << c.harmonics << " in calls of " << c.hostBlock;
}

class TableCrossing : public ::testing::TestWithParam<CrossingCase> {};

// A bend of four steps across the pitch where the given number of harmonics fits exactly: there
// the period is twice as many frames, and a frame's difference from the one a period before is
// what a step leaves. The pitch is a little off that period on either side, which shows
// everywhere as a floor of its own. The change of tables fades out within the frames after the
// bend, whatever lengths the host's calls have.
TEST_P(TableCrossing, BendAcrossTheBoundaryMakesNoStep) {
    const CrossingCase& c = GetParam();
    constexpr std::size_t kCrossingFrames = 512;
    constexpr std::int32_t kBendSteps = 4;
    TarskHost host(kRate, c.hostBlock);
    Sound s = openSound(c.wave, kRate);
    const double crossing = std::log2(kRate / (2.0 * c.harmonics) / keyHertz(0));
    const double start = crossing - kBendSteps * (2.0 / 12.0) / 8192.0 / 2.0;
    const auto key = static_cast<std::int32_t>(std::lround(start * 12.0));
    s[tune] = static_cast<float>(0.5 + 3.0 * (start - key / 12.0));
    host.sound(0, s);
    host.noteOn(0, key, 127);
    host.render(8192);
    const std::size_t bend = host.outputs[0].size();
    host.midi(0xE0, (8192 + kBendSteps) & 0x7F, (8192 + kBendSteps) >> 7);
    host.render(8192);

    const std::vector<float>& y = host.outputs[0];
    const auto period = static_cast<std::size_t>(2 * c.harmonics);
    float atCrossing = 0.0f;
    float elsewhere = 0.0f;
    for (std::size_t i = 2048; i < y.size(); ++i) {
        const float difference = std::abs(y[i] - y[i - period]);
        float& largest = i >= bend && i < bend + kCrossingFrames ? atCrossing : elsewhere;
        largest = std::max(largest, difference);
    }
    RecordProperty("stepDb", std::to_string(20.0 * std::log10(atCrossing / peak(y, 2048))));
    EXPECT_LE(atCrossing, elsewhere * 2.0f) << "largest step " << atCrossing;
}

std::vector<CrossingCase> crossingCases() {
    std::vector<CrossingCase> cases;
    for (const float wave : {kSaw, kSquare}) {
        for (const std::int32_t harmonics : {4, 8, 12, 28}) {
            for (const std::int32_t hostBlock : {64, 256, 4096}) {
                cases.push_back({wave, harmonics, hostBlock});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SawAndSquare, TableCrossing, ::testing::ValuesIn(crossingCases()));

// A saw's harmonic n sounds at 1/n of the fundamental up to the highest that fits: all of them
// while up to 16 fit, every one below 8/9 of half the rate above that.
TEST(SteadyNote, KeepsEveryHarmonicThatFitsBelowHalfTheRate) {
    for (std::int32_t key = 84; key <= 112; key += 2) {
        SCOPED_TRACE(key);
        TarskHost host(kRate, 2048);
        host.sound(0, openSound(kSaw, kRate));
        host.noteOn(0, key, 127);
        host.render(16384);
        const StretchSpectrum s =
            analyseStretch(host.outputs[0], 8192, 8192, kRate, {.drift = 0.0});
        const double fit = kRate / 2.0 / keyHertz(key);
        const auto kept = static_cast<std::size_t>(fit < 17.0 ? fit : fit * 8.0 / 9.0);
        ASSERT_GE(s.harmonicPower.size(), kept);
        for (std::size_t n = 2; n <= kept; ++n) {
            EXPECT_NEAR(s.harmonicLevel(n), -20.0 * std::log10(static_cast<double>(n)), 0.5)
                << "harmonic " << n;
        }
    }
}

// Every wave position, the triangle included, at pitches where few harmonics fit.
TEST(SteadyNote, NoWaveAliases) {
    for (const float wave : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
        for (const std::int32_t key : {60, 84, 96, 108}) {
            EXPECT_LT(steadyLevel(wave, key), -50.0) << "wave " << wave << ", key " << key;
        }
    }
}

} // namespace
} // namespace Halvern
