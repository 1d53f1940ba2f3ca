// Oscillator tables: harmonic content, levels and offset of every band-limited version, the
// sine, the bounds kept for reading a stretch of a table, and which table an oscillator gets
// for its pitch.
#include "synth/dsp/OscillatorTables.h"
#include "tests/synth/dsp/FrequencyAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace Halvern {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRichest = kWavetableVersions - 1;

// The tables are built on the first call and kept for the whole run, so every test reads the same
// tables and the build cost is paid only once.
const OscillatorTables& tables() {
    static const OscillatorTables instance;
    return instance;
}

// tableSet yields one Wavetable pointer per version, indexed by k, and the pointer is dereferenced
// unchecked, so k must lie in 0 to kRichest.
const Wavetable& version(WavetableSetId id, int k) {
    return *tables().tableSet(id)[static_cast<std::size_t>(k)];
}

// Index n of the result is the level of harmonic n of one table period, and index 0 is the offset.
std::vector<double> amplitudesOf(WavetableSetId id, int k) {
    return harmonicAmplitudes(version(id, k).values.data());
}

const WavetableSetId kAllSets[] = {WavetableSetId::Triangle,       WavetableSetId::Blend,
                                   WavetableSetId::RisingSawtooth, WavetableSetId::Square,
                                   WavetableSetId::WidePulse,      WavetableSetId::NarrowPulse,
                                   WavetableSetId::FallingSawtooth};

// The amplitude of harmonic n (n >= 1) of each waveform.
double expectedAmplitude(WavetableSetId id, int n) {
    // Levels of the series that each shape expects, for example triangle n = 3: 8 / 9.8696 / 9 ≈
    // 0.0901, square n = 3: 0.333, saw n = 4: 0.125. Blend has no closed series here.
    switch (id) {
    case WavetableSetId::Triangle:
        return n % 2 != 0 ? 8.0 / (kPi * kPi) / (n * n) : 0.0;
    case WavetableSetId::RisingSawtooth:
    case WavetableSetId::FallingSawtooth:
        return 0.5 / n;
    case WavetableSetId::Square:
        return n % 2 != 0 ? 1.0 / n : 0.0;
    case WavetableSetId::WidePulse:
        return std::abs(std::sin(n * 0.33 * kPi)) / n;
    case WavetableSetId::NarrowPulse:
        return std::abs(std::sin(n * 0.23 * kPi)) / n;
    case WavetableSetId::Blend:
        break;
    }
    // The negative value stops the harmonic loop at once, so Blend is only checked for its upper
    // band and offset.
    return -1.0; // not checked
}

TEST(OscillatorTables, EveryVersionHoldsItsHarmonicsAtTheirLevelsAndNoMore) {
    for (const WavetableSetId id : kAllSets) {
        for (int k = 0; k < kWavetableVersions; ++k) {
            SCOPED_TRACE(testing::Message() << "set " << static_cast<int>(id) << " version " << k);
            const std::vector<double> a = amplitudesOf(id, k);
            // The limit is one past the highest harmonic a version holds: the first version, limit
            // 3, holds harmonics 1 and 2.
            const int limit = kHarmonicLimits[k];
            // The loop runs over every harmonic the version holds and ends early for Blend, whose
            // expected level is negative.
            for (int n = 1; n < limit && expectedAmplitude(id, n) >= 0.0; ++n) {
                ASSERT_NEAR(a[n], expectedAmplitude(id, n), 1e-5) << "harmonic " << n;
            }
            // Something above 1e-5 in the upper half of the band shows the version really reaches
            // up towards its limit rather than stopping short.
            EXPECT_GT(*std::max_element(a.begin() + limit / 2, a.begin() + limit), 1e-5);
            // From the limit to the end of the analysis nothing may pass 2e-6, which is the band
            // limit itself.
            EXPECT_LT(*std::max_element(a.begin() + limit, a.end()), 2e-6);
            // An offset would thump where notes start and stop.
            EXPECT_LT(a[0], 1e-6);
        }
    }
}

TEST(OscillatorTables, VersionsAddOneHarmonicWhileFewFitThenAnEighth) {
    EXPECT_EQ(kHarmonicLimits.front(), 3);
    EXPECT_EQ(kHarmonicLimits.back(), 400);
    for (int k = 1; k < kWavetableVersions; ++k) {
        const int top = kHarmonicLimits[k] - 1;
        const int before = kHarmonicLimits[k - 1] - 1;
        // The top harmonic either grows by exactly one or by at most an eighth: before 80, top 90
        // passes because 720 <= 720, while top 91 fails.
        EXPECT_TRUE(top == before + 1 || top * 8 <= before * 9) << top << " after " << before;
    }
}

TEST(OscillatorTables, WaveformsHaveTheirShapes) {
    const float* rising = version(WavetableSetId::RisingSawtooth, kRichest).values.data();
    EXPECT_NEAR(rising[0], 0.0, 1e-4);
    // A saw with harmonics 0.5 / n sums to (pi - x) / 4 on one period, so a quarter period in it
    // reads pi / 8 ≈ 0.393 and three quarters read -pi / 8.
    EXPECT_NEAR(rising[1024], kPi / 8, 0.005);
    EXPECT_NEAR(rising[3072], -kPi / 8, 0.005);
    for (int k = 0; k < kWavetableVersions; ++k) {
        const float* r = version(WavetableSetId::RisingSawtooth, k).values.data();
        const float* f = version(WavetableSetId::FallingSawtooth, k).values.data();
        for (int i = 0; i < kWavetableLength; ++i) {
            // The falling saw must be the exact negation of the rising one in every version, so
            // floats are compared for equality, not nearness.
            ASSERT_EQ(f[i], -r[i]) << "version " << k << " entry " << i;
        }
    }

    const float* triangle = version(WavetableSetId::Triangle, kRichest).values.data();
    EXPECT_NEAR(triangle[0], -1.0, 0.002);
    EXPECT_NEAR(triangle[1024], 0.0, 1e-6);
    EXPECT_NEAR(triangle[2048], 1.0, 0.002);

    const float* square = version(WavetableSetId::Square, kRichest).values.data();
    // Harmonics 1 / n on odd n give a square of height pi / 4 ≈ 0.785.
    EXPECT_NEAR(square[1024], kPi / 4, 0.005);
    EXPECT_NEAR(square[3072], -kPi / 4, 0.005);

    for (const auto& [id, duty] : {std::pair{WavetableSetId::WidePulse, 0.33},
                                   std::pair{WavetableSetId::NarrowPulse, 0.23}}) {
        const float* pulse = version(id, kRichest).values.data();
        // With duty d the high part is pi / 2 * (1 - d) and the low part -pi / 2 * d, so the mean
        // d * (1 - d) * pi / 2 minus the same is zero; for 0.33 that gives about 1.052 and -0.518.
        EXPECT_NEAR(pulse[0], kPi / 2 * (1 - duty), 0.01) << duty;
        EXPECT_NEAR(pulse[2048], -kPi / 2 * duty, 0.01) << duty;
    }

    // The blend adds a shape flat over the first half-period and falling over the second to
    // its own mirror image, less its mean.
    const auto shape = [](double x) { return x < kPi ? 0.625 : 1.25 * (1.5 - x / kPi); };
    // The first term reads the shape backwards from the end of the table. The shape's mean is
    // 0.3125 (0.625 over the first half, zero over the falling half), so the sum's mean is 1.5 *
    // 1.65 * 0.3125 = 0.7734375, the value taken off.
    const auto blendAt = [&shape](int i) {
        const double step = 2 * kPi / kWavetableLength;
        return 1.5 * (shape((kWavetableLength - 1 - i) * step) + 0.65 * shape(i * step)) -
               0.7734375;
    };
    const float* blend = version(WavetableSetId::Blend, kRichest).values.data();
    // The probes keep away from entry 0 and the last entries, where both terms jump from -0.625
    // back to 0.625.
    for (const int i : {128, 1024, 1792, 2046, 2304, 3072, 3840}) {
        EXPECT_NEAR(blend[i], blendAt(i), 0.01) << "entry " << i;
    }
}

TEST(OscillatorTables, Sine) {
    const Wavetable& sine = sineTable();
    // Every 64th entry is checked against sin(2 pi i / length).
    for (int i = 0; i < kWavetableLength; i += 64) {
        EXPECT_NEAR(sine.values[i], std::sin(2 * kPi * i / kWavetableLength), 1e-6) << i;
    }
}

// What the modulation reads of oscillator 3 over a stretch of phases stays within the bounds.
TEST(OscillatorTables, RangeBoundsEveryValueOnTheWay) {
    const Wavetable& table = version(WavetableSetId::RisingSawtooth, kRichest);
    // Negative phases and spans of up to two periods check that range wraps around the table.
    for (const double phase : {-4095.5, -1000.25, 0.0, 17.5, 2040.0, 4000.75}) {
        for (const double span : {0.0, 3.0, 100.0, 1500.0, 4095.0, 9000.0}) {
            const auto [low, high] = table.range(phase, span);
            EXPECT_LE(low, high);
            for (double p = phase; p <= phase + span; p += 0.5) {
                // Negative phases wrap through the mask: p = -1000.25 gives fmod -1000.25,
                // truncated to -1000, and -1000 & 4095 is entry 3096.
                const float v = table.values[static_cast<std::int32_t>(std::fmod(p, 4096.0)) &
                                             (kWavetableLength - 1)];
                ASSERT_GE(v, low) << phase << " + " << span << " at " << p;
                ASSERT_LE(v, high) << phase << " + " << span << " at " << p;
            }
        }
    }
    // Close: a short stretch of the rise spans little more than its own values.
    const auto [low, high] = table.range(100.0, 10.0);
    // A short stretch of the rise moves only a few thousandths, so a loose 0.05 still shows the
    // bounds are not simply the whole table's extremes.
    EXPECT_LT(high - low, 0.05f);
}

TEST(OscillatorTables, SharesAreOneSetOfTables) {
    const Wavetable* before = tables().tableSet(WavetableSetId::Square)[kRichest];
    const float expected = before->values[1024];
    {
        // A second instance in its own scope must hand out the same table pointers, and it is
        // destroyed at the closing brace before the checks that follow.
        const OscillatorTables second;
        for (const WavetableSetId id : kAllSets) {
            EXPECT_EQ(second.tableSet(id), tables().tableSet(id));
        }
    }
    // Still there for the share that remains.
    EXPECT_EQ(tables().tableSet(WavetableSetId::Square)[kRichest], before);
    EXPECT_EQ(before->values[1024], expected);
}

// Version k of the set, or -1 when the table is not one of its versions.
int versionOf(const Wavetable& table, const WavetableSet& set) {
    // The set holds one pointer per version, so the version is the position of the table's address
    // in it.
    const auto found = std::find(set.begin(), set.end(), &table);
    return found == set.end() ? -1 : static_cast<int>(found - set.begin());
}

TEST(WavetableChoice, EachPitchGetsTheRichestVersionThatFits) {
    // Pitches from 2 to 3000 harmonics, each step 1.37% above the last, so every version boundary
    // is passed.
    for (double harmonics = 2.0; harmonics < 3000.0; harmonics *= 1.0137) {
        for (int position = 0; position <= 5; ++position) {
            // Positions 0 to 5 are cast straight to set ids, so each is compared with the set it
            // names.
            const WavetableSet& set = tables().tableSet(static_cast<WavetableSetId>(position));
            const int k = versionOf(tables().selectWavetable(position, harmonics, false), set);
            ASSERT_GE(k, 0) << harmonics << " harmonics, position " << position;
            // The chosen version's top harmonic fits below the pitch's count, and the next richer
            // version's top would not.
            EXPECT_LE(kHarmonicLimits[k] - 1, harmonics);
            if (k < kRichest) {
                EXPECT_GT(kHarmonicLimits[k + 1] - 1, harmonics);
            }
        }
    }
}

TEST(WavetableChoice, SineWhereFewerThanTwoFitAndTheFallingSawOnOscillatorThree) {
    const auto& t = tables();
    // Below two harmonics, and for NaN, the sine is chosen. Limits start at 3 and grow by one, so
    // 10 harmonics select version 8. 399 reaches the richest top, but 398.9 falls one version
    // short. Position 9 lands on NarrowPulse and -3 on Triangle, the two ends. On oscillator 3,
    // position 1 gives the falling saw instead of Blend.
    const struct {
        int position;
        double harmonics;
        bool oscillator3;
        const Wavetable* expected;
    } cases[] = {
        {0, 1.99, false, &sineTable()},
        {2, 1.0, true, &sineTable()},
        {2, -1.0, false, &sineTable()},
        {2, std::nan(""), false, &sineTable()},
        {0, 2.0, false, t.tableSet(WavetableSetId::Triangle)[0]},
        {3, 2.5, false, t.tableSet(WavetableSetId::Square)[0]},
        {1, 10.0, false, t.tableSet(WavetableSetId::Blend)[8]},
        {1, 10.0, true, t.tableSet(WavetableSetId::FallingSawtooth)[8]},
        {2, 399.0, false, t.tableSet(WavetableSetId::RisingSawtooth)[kRichest]},
        {2, 398.9, false, t.tableSet(WavetableSetId::RisingSawtooth)[kRichest - 1]},
        {2, INFINITY, false, t.tableSet(WavetableSetId::RisingSawtooth)[kRichest]},
        {9, 10.0, false, t.tableSet(WavetableSetId::NarrowPulse)[8]},
        {-3, 10.0, false, t.tableSet(WavetableSetId::Triangle)[8]},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(&t.selectWavetable(c.position, c.harmonics, c.oscillator3), c.expected)
            << "position " << c.position << ", " << c.harmonics << " harmonics";
    }
}

} // namespace
} // namespace Halvern
