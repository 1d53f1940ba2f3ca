// Oscillator tables: harmonic content and levels of every band-limited version, the single
// tables, and which table an oscillator gets for its pitch.
#include "synth/OscillatorTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

namespace Halvern {
namespace {

constexpr double kPi = std::numbers::pi;

// Amplitude of harmonics 0..2048 of one cycle (a sine of amplitude a reads a; the mean reads
// twice itself, which no test looks at).
std::vector<double> harmonicAmplitudes(const float* table) {
    // The table is read as exactly kWavetableLength samples, and the radix-2 transform below needs
    // that length to be a power of two.
    const std::size_t size = kWavetableLength;
    std::vector<std::complex<double>> x(table, table + size);
    // Bit-reversal reordering: j holds i with its bits reversed. It is advanced by clearing set
    // bits from the top down and then setting the first clear one, so for a length of 8, i = 1
    // pairs with j = 4 and i = 3 with j = 6. Swapping only when i < j swaps each pair once and
    // leaves i = 2, j = 2 alone.
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    // Butterfly passes: each one merges pairs of transforms of length/2 into one of length, so
    // after the pass whose length equals the table size, x holds the full forward transform.
    for (std::size_t length = 2; length <= size; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * kPi / length);
        for (std::size_t start = 0; start < size; start += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = x[start + k];
                const std::complex<double> odd = x[start + k + length / 2] * w;
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
    // Only bins 0 to size/2 are kept, since the upper bins of a real input mirror them.
    std::vector<double> amplitudes(size / 2 + 1);
    for (std::size_t n = 0; n < amplitudes.size(); ++n) {
        amplitudes[n] = 2.0 * std::abs(x[n]) / size;
    }
    return amplitudes;
}

// Built once on first use and shared by every test here; SharesAreOneSetOfTables relies on this
// instance living on while a second one is created and destroyed.
const OscillatorTables& tables() {
    static const OscillatorTables instance;
    return instance;
}

const WavetableSetId kAllSets[] = {WavetableSetId::Blend,       WavetableSetId::RisingSawtooth,
                                   WavetableSetId::Square,      WavetableSetId::WidePulse,
                                   WavetableSetId::NarrowPulse, WavetableSetId::FallingSawtooth};

// For each set and version k, the harmonic just below kHarmonicLimits[k] must be present, and
// every bin from the limit up to bin 2048 must stay under 2e-6.
TEST(OscillatorTables, EveryVersionStopsBelowItsHarmonicLimit) {
    for (const WavetableSetId id : kAllSets) {
        for (int k = 0; k < kWavetableVersions; ++k) {
            SCOPED_TRACE(testing::Message() << "set " << static_cast<int>(id) << " version " << k);
            const std::vector<double> a = harmonicAmplitudes(tables().tableSet(id)[k]);
            const int limit = kHarmonicLimits[k];
            EXPECT_GT(a[limit - 1], 1e-4) << "the top harmonic is missing";
            const double above = *std::max_element(a.begin() + limit, a.end());
            EXPECT_LT(above, 2e-6);
        }
    }
}

// Each harmonic below the limit must match the ideal series within 1e-5. For example, the square
// reads 1/3 at n = 3 and 0 at n = 2, and the wide pulse reads |sin(0.33π)| ≈ 0.861 at n = 1. Only
// versions 0, 7 and 15 are sampled, and ASSERT_NEAR ends the whole test at the first mismatch.
TEST(OscillatorTables, HarmonicLevelsFollowEachWaveform) {
    const struct {
        WavetableSetId id;
        std::function<double(int)> amplitude;
    } cases[] = {
        {WavetableSetId::RisingSawtooth, [](int n) { return 0.5 / n; }},
        {WavetableSetId::FallingSawtooth, [](int n) { return 0.5 / n; }},
        {WavetableSetId::Square, [](int n) { return n % 2 != 0 ? 1.0 / n : 0.0; }},
        {WavetableSetId::WidePulse, [](int n) { return std::abs(std::sin(n * 0.33 * kPi)) / n; }},
        {WavetableSetId::NarrowPulse, [](int n) { return std::abs(std::sin(n * 0.23 * kPi)) / n; }},
    };
    for (const auto& c : cases) {
        for (const int k : {0, 7, 15}) {
            SCOPED_TRACE(testing::Message()
                         << "set " << static_cast<int>(c.id) << " version " << k);
            const std::vector<double> a = harmonicAmplitudes(tables().tableSet(c.id)[k]);
            for (int n = 1; n < kHarmonicLimits[k]; ++n) {
                ASSERT_NEAR(a[n], c.amplitude(n), 1e-5) << "harmonic " << n;
            }
        }
    }
}

// Version 15 holds the most harmonics (see the choice tests), so it comes closest to the ideal
// shapes. π/8 and −π/8 are (π − x)/4 at x = π/2 and 3π/2; entry 0 sits on the jump, where the
// band-limited series reads 0. The falling sawtooth must be the exact negation of the rising one
// in every entry of every version.
TEST(OscillatorTables, WaveformsHaveTheirShapes) {
    const auto& sets = tables();
    const float* rising = sets.tableSet(WavetableSetId::RisingSawtooth)[15];
    EXPECT_NEAR(rising[0], 0.0, 1e-4);
    EXPECT_NEAR(rising[1024], kPi / 8, 0.005);
    EXPECT_NEAR(rising[3072], -kPi / 8, 0.005);
    for (int k = 0; k < kWavetableVersions; ++k) {
        const float* r = sets.tableSet(WavetableSetId::RisingSawtooth)[k];
        const float* f = sets.tableSet(WavetableSetId::FallingSawtooth)[k];
        for (int i = 0; i < kWavetableLength; ++i) {
            ASSERT_EQ(f[i], -r[i]) << "version " << k << " entry " << i;
        }
    }

    const float* square = sets.tableSet(WavetableSetId::Square)[15];
    EXPECT_NEAR(square[1024], kPi / 4, 0.005);
    EXPECT_NEAR(square[3072], -kPi / 4, 0.005);

    // Duty d gives π/2·(1 − d) at entry 0 and −π/2·d at entry 2048, so 0.33 expects about 1.052
    // and −0.518.
    for (const auto& [id, duty] : {std::pair{WavetableSetId::WidePulse, 0.33},
                                   std::pair{WavetableSetId::NarrowPulse, 0.23}}) {
        const float* pulse = sets.tableSet(id)[15];
        EXPECT_NEAR(pulse[0], kPi / 2 * (1 - duty), 0.01) << duty;
        EXPECT_NEAR(pulse[2048], -kPi / 2 * duty, 0.01) << duty;
    }

    // The blend adds a shape flat over the first half-period and falling over the second to
    // its own mirror image.
    const auto shape = [](double x) { return x < kPi ? 0.625 : 1.25 * (1.5 - x / kPi); };
    // Worked example at entry 1024: the forward term reads 0.625, and the mirrored term at entry
    // 3071 (x just under 3π/2) reads about 0.0006, so 1.5·(0.0006 + 0.65·0.625) − 0.85 ≈ −0.240.
    const auto blendAt = [&shape](int i) {
        const double step = 2 * kPi / kWavetableLength;
        return 1.5 * (shape((kWavetableLength - 1 - i) * step) + 0.65 * shape(i * step)) - 0.85;
    };
    const float* blend = sets.tableSet(WavetableSetId::Blend)[15];
    // These entries stay away from entry 0, where both terms wrap from −0.625 to 0.625 and a
    // band-limited table cannot follow the jump.
    for (const int i : {128, 1024, 1792, 2046, 2304, 3072, 3840}) {
        EXPECT_NEAR(blend[i], blendAt(i), 0.01) << "entry " << i;
    }
    double mean = 0.0;
    for (int i = 0; i < kWavetableLength; ++i) {
        mean += blend[i];
    }
    // The shape averages 0.3125 (0.625 over one half, 0 over the falling half), so the expected
    // mean is 1.5·1.65·0.3125 − 0.85 ≈ −0.0766.
    EXPECT_NEAR(mean / kWavetableLength, -0.077, 0.002);
}

// The sine is checked at every 64th entry. The triangle is checked exactly: it rises 4/4096 per
// entry from −1 at entry 0 through 0 at entry 1024, and it is mirrored, so entries 2047 and 2048
// both hold the peak, about 0.99902.
TEST(OscillatorTables, SineAndTriangle) {
    const float* sine = sineTable();
    const float* triangle = triangleTable();
    for (int i = 0; i < kWavetableLength; i += 64) {
        EXPECT_NEAR(sine[i], std::sin(2 * kPi * i / kWavetableLength), 1e-6) << i;
    }
    EXPECT_EQ(triangle[0], -1.0f);
    EXPECT_EQ(triangle[1024], 0.0f);
    EXPECT_EQ(triangle[2047], 4.0f * 2047 / 4096 - 1.0f);
    for (int i = 0; i < kWavetableLength; ++i) {
        ASSERT_EQ(triangle[i], triangle[kWavetableLength - 1 - i]) << i;
    }
}

TEST(OscillatorTables, SharesAreOneSetOfTables) {
    const float* before = tables().tableSet(WavetableSetId::Square)[15];
    const float expected = before[1024];
    {
        // A second instance must hand out the same table pointers, and destroying it at the end of
        // this scope must leave the shared tables in place and unchanged.
        const OscillatorTables second;
        for (const WavetableSetId id : kAllSets) {
            EXPECT_EQ(second.tableSet(id), tables().tableSet(id));
        }
    }
    // Still there for the share that remains.
    EXPECT_EQ(tables().tableSet(WavetableSetId::Square)[15], before);
    EXPECT_EQ(before[1024], expected);
}

// Version k of the chosen set, or -1 when the table is not one of its versions.
int versionOf(const float* table, const WavetableSet& set) {
    const auto found = std::find(set.begin(), set.end(), table);
    return found == set.end() ? -1 : static_cast<int>(found - set.begin());
}

// Above a quarter of the rate the choice is the sine (see the next test), which versionOf would
// report as −1, so the sweep stops below that point. harmonics counts the harmonics that fit below
// half the rate. At 44100 Hz and 440 Hz, 22050/440 = 50.1 gives 50, so the chosen k must have
// kHarmonicLimits[k] ≤ 50 < kHarmonicLimits[k + 1].
TEST(WavetableChoice, EachPitchGetsTheRichestVersionThatFits) {
    for (const double rate : {22050.0, 44100.0, 96000.0, 192000.0}) {
        for (double frequency = 8.0; frequency < rate / 4; frequency *= 1.0137) {
            const int harmonics = static_cast<int>(rate * 0.5 / frequency);
            for (int position = 1; position <= 5; ++position) {
                const float* table = tables().selectWavetable(position, frequency, false, rate);
                // With oscillator3 off, positions 1 to 5 read from sets position − 1, Blend
                // through NarrowPulse.
                const int k =
                    versionOf(table, tables().tableSet(static_cast<WavetableSetId>(position - 1)));
                ASSERT_GE(k, 0) << rate << " Hz, " << frequency << " Hz, position " << position;
                EXPECT_LE(kHarmonicLimits[k], harmonics) << frequency;
                if (k < kWavetableVersions - 1) {
                    EXPECT_LT(harmonics, kHarmonicLimits[k + 1]) << frequency;
                }
            }
        }
    }
}

// At 44100 Hz, 22050/frequency harmonics fit. 11026 Hz fits fewer than 2 and gets the sine at any
// position. 5512.5 Hz fits 4 (WidePulse version 1). 55.2 Hz fits 399.46, truncated to 399 (version
// 14). A frequency of 0 gets the richest version, negative and NaN frequencies get the sine,
// oscillator3 swaps Blend for FallingSawtooth at position 1, and position 9 reads the NarrowPulse
// set.
TEST(WavetableChoice, SineAboveAQuarterOfTheRateTriangleAtPositionZero) {
    const auto& t = tables();
    const struct {
        int position;
        double frequency;
        bool oscillator3;
        const float* expected;
    } cases[] = {
        {0, 440.0, false, triangleTable()},
        {0, 11025.0, true, triangleTable()}, // exactly 2 harmonics fit
        {0, 11026.0, false, sineTable()},
        {2, 11026.0, false, sineTable()},
        {5, 20000.0, true, sineTable()},
        {1, 440.0, false, t.tableSet(WavetableSetId::Blend)[8]},
        {1, 440.0, true, t.tableSet(WavetableSetId::FallingSawtooth)[8]},
        {3, 11025.0, false, t.tableSet(WavetableSetId::Square)[0]},
        {4, 44100.0 / 8, false, t.tableSet(WavetableSetId::WidePulse)[1]},  // exactly 4
        {2, 55.125, false, t.tableSet(WavetableSetId::RisingSawtooth)[15]}, // exactly 400
        {2, 55.2, false, t.tableSet(WavetableSetId::RisingSawtooth)[14]},
        {2, 0.0, false, t.tableSet(WavetableSetId::RisingSawtooth)[15]},
        {9, 440.0, false, t.tableSet(WavetableSetId::NarrowPulse)[8]},
        {2, -1.0, false, sineTable()},
        {2, std::nan(""), false, sineTable()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.selectWavetable(c.position, c.frequency, c.oscillator3, 44100.0), c.expected)
            << "position " << c.position << ", " << c.frequency << " Hz";
    }
}

} // namespace
} // namespace Halvern
