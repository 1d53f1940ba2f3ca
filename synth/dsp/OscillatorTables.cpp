// Oscillator tables: additive construction of the band-limited sets and the choice of a version.
#include "synth/dsp/OscillatorTables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace Halvern {

namespace {

// 2 pi / 4096 rounded to single precision: the phase step every table has been built with.
constexpr double kPhaseStep = 0.0015339807880859375;
constexpr std::int32_t kHalfLength = kWavetableLength / 2;
constexpr std::int32_t kHighestWavePosition = 5;

constexpr std::int32_t kRichestTop = kHarmonicLimits.back() - 1;

// The richest version whose harmonics all fit, for each whole number of harmonics that fit (from
// 2): a lookup instead of a search, as voices choose again every block while their pitch moves.
constexpr auto kVersionForCount = [] {
    std::array<std::int8_t, kRichestTop + 1> versions{};
    std::int32_t k = 0;
    for (std::int32_t count = 2; count <= kRichestTop; ++count) {
        while (k + 1 < kWavetableVersions && kHarmonicLimits[k + 1] - 1 <= count) {
            ++k;
        }
        versions[count] = static_cast<std::int8_t>(k);
    }
    return versions;
}();

using Versions = std::array<Wavetable*, kWavetableVersions>;
using Sets = std::array<WavetableSet, kWavetableSetCount>;

struct SharedWavetables {
    std::unique_ptr<Wavetable[]> block;
    Sets sets;
};

struct Registry {
    std::mutex mutex;
    std::int32_t shares = 0;
    std::unique_ptr<SharedWavetables> tables;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// One harmonic sum per entry runs through all versions in turn: version k stores scale times the
// sum once the harmonics below its limit are in, so every version extends the one before.
template <typename Term>
void buildAdditive(const Versions& out, bool oddOnly, double scale, Term term) {
    const std::int32_t stride = oddOnly ? 2 : 1;
    for (std::int32_t i = 0; i < kWavetableLength; ++i) {
        const double x = i * kPhaseStep;
        double sum = 0.0;
        std::int32_t first = 1;
        for (std::int32_t k = 0; k < kWavetableVersions; ++k) {
            const std::int32_t limit = kHarmonicLimits[k];
            for (std::int32_t n = oddOnly ? (first | 1) : first; n < limit; n += stride) {
                sum += term(n, x);
            }
            out[k]->values[i] = static_cast<float>(scale * sum);
            first = limit;
        }
    }
}

double sawtoothTerm(std::int32_t n, double x) {
    return std::sin(n * x) / n;
}

// -1 at entry 0, +1 halfway.
void buildTriangle(const Versions& out) {
    constexpr double kEightOverPiSquared = 0.8105694691387022;
    buildAdditive(out, true, -kEightOverPiSquared,
                  [](std::int32_t n, double x) { return std::cos(n * x) / (n * n); });
}

void buildRisingSawtooth(const Versions& out) {
    buildAdditive(out, false, 0.5, sawtoothTerm);
    // The series falls; exchanging and negating the halves turns it into a rise that passes
    // through 0 at entry 0.
    for (Wavetable* table : out) {
        float* v = table->values.data();
        for (std::int32_t i = 0; i < kHalfLength; ++i) {
            const float first = v[i];
            v[i] = -v[i + kHalfLength];
            v[i + kHalfLength] = -first;
        }
    }
}

void buildNegated(const Versions& out, const Versions& source) {
    for (std::int32_t k = 0; k < kWavetableVersions; ++k) {
        std::transform(source[k]->values.begin(), source[k]->values.end(), out[k]->values.begin(),
                       [](float v) { return -v; });
    }
}

void buildSquare(const Versions& out) {
    buildAdditive(out, true, 1.0, sawtoothTerm);
}

// A zero-mean rectangular pulse of the given duty, centred on entry 0.
void buildPulse(const Versions& out, double duty) {
    constexpr double kPi = 3.141592654;
    std::array<double, kHarmonicLimits.back()> weight{};
    for (std::int32_t n = 1; n < kHarmonicLimits.back(); ++n) {
        weight[n] = std::sin(n * duty * kPi) / n;
    }
    buildAdditive(out, false, 1.0,
                  [&weight](std::int32_t n, double x) { return weight[n] * std::cos(n * x); });
}

// Built from a shape that is flat at +0.625 over the first half-period and falls linearly to
// -0.625 over the second, added to its own mirror image.
void buildBlend(const Versions& out) {
    constexpr double kInversePi = 0.31830988614222805;
    constexpr double kTwoOverPiSquared = 0.20264236723175633;
    // The shape's mean is 1.25 * 0.25 in every version; taking off the blend of it leaves the
    // wave without an offset, which would thump where a note starts and ends.
    constexpr double kMean = 1.5 * 1.65 * 1.25 * 0.25;
    std::vector<float> shape(static_cast<std::size_t>(kWavetableVersions) * kWavetableLength);
    for (std::int32_t i = 0; i < kWavetableLength; ++i) {
        const double x = i * kPhaseStep;
        double sines = 0.0;
        double oddCosines = 0.0;
        std::int32_t first = 1;
        for (std::int32_t k = 0; k < kWavetableVersions; ++k) {
            const std::int32_t limit = kHarmonicLimits[k];
            for (std::int32_t n = first; n < limit; ++n) {
                sines += std::sin(n * x) / n;
                if (n % 2 != 0) {
                    oddCosines += std::cos(n * x) / (n * n);
                }
            }
            shape[k * kWavetableLength + i] = static_cast<float>(
                1.25 * (sines * kInversePi + 0.25 - oddCosines * kTwoOverPiSquared));
            first = limit;
        }
    }
    for (std::int32_t k = 0; k < kWavetableVersions; ++k) {
        const float* h = shape.data() + k * kWavetableLength;
        for (std::int32_t i = 0; i < kWavetableLength; ++i) {
            out[k]->values[i] =
                static_cast<float>(1.5 * (h[kWavetableLength - 1 - i] + 0.65 * h[i]) - kMean);
        }
    }
}

void measureExtremes(Wavetable& table) {
    for (std::int32_t s = 0; s < kWavetableSegments; ++s) {
        const auto begin = table.values.begin() + s * kWavetableSegmentLength;
        const auto [lowest, highest] = std::minmax_element(begin, begin + kWavetableSegmentLength);
        table.lowest[s] = *lowest;
        table.highest[s] = *highest;
    }
    table.lowestValue = *std::min_element(table.lowest.begin(), table.lowest.end());
    table.highestValue = *std::max_element(table.highest.begin(), table.highest.end());
}

std::unique_ptr<SharedWavetables> buildSharedWavetables() {
    constexpr std::int32_t kTables = kWavetableSetCount * kWavetableVersions;
    auto shared = std::make_unique<SharedWavetables>();
    shared->block = std::make_unique<Wavetable[]>(kTables);
    std::array<Versions, kWavetableSetCount> versions{};
    for (std::int32_t s = 0; s < kWavetableSetCount; ++s) {
        for (std::int32_t k = 0; k < kWavetableVersions; ++k) {
            Wavetable* table = &shared->block[s * kWavetableVersions + k];
            table->topHarmonic = kHarmonicLimits[k] - 1;
            table->richerTop = k + 1 < kWavetableVersions
                                   ? kHarmonicLimits[k + 1] - 1
                                   : std::numeric_limits<std::int32_t>::max();
            table->set = s;
            versions[s][k] = table;
            shared->sets[s][k] = table;
        }
    }
    const auto of = [&versions](WavetableSetId id) -> const Versions& {
        return versions[static_cast<std::size_t>(id)];
    };
    buildTriangle(of(WavetableSetId::Triangle));
    buildBlend(of(WavetableSetId::Blend));
    buildRisingSawtooth(of(WavetableSetId::RisingSawtooth));
    buildNegated(of(WavetableSetId::FallingSawtooth), of(WavetableSetId::RisingSawtooth));
    buildSquare(of(WavetableSetId::Square));
    buildPulse(of(WavetableSetId::WidePulse), 33.0 / 100.0);
    buildPulse(of(WavetableSetId::NarrowPulse), 23.0 / 100.0);
    for (std::int32_t t = 0; t < kTables; ++t) {
        measureExtremes(shared->block[t]);
    }
    return shared;
}

} // namespace

const Wavetable& sineTable() {
    static const Wavetable table = [] {
        Wavetable t{};
        for (std::int32_t i = 0; i < kWavetableLength; ++i) {
            t.values[i] = static_cast<float>(std::sin(i * kPhaseStep));
        }
        measureExtremes(t);
        t.topHarmonic = 1;
        t.richerTop = kHarmonicLimits[0] - 1;
        t.set = -1;
        return t;
    }();
    return table;
}

OscillatorTables::OscillatorTables() {
    // Built here so that no audio thread is ever the first to ask for it.
    static_cast<void>(sineTable());
    Registry& shared = registry();
    const std::lock_guard lock(shared.mutex);
    if (shared.shares == 0) {
        shared.tables = buildSharedWavetables();
    }
    ++shared.shares;
    sets_ = &shared.tables->sets;
}

OscillatorTables::~OscillatorTables() {
    Registry& shared = registry();
    const std::lock_guard lock(shared.mutex);
    if (--shared.shares < 1) {
        shared.tables.reset();
    }
}

const WavetableSet& OscillatorTables::tableSet(WavetableSetId id) const {
    return (*sets_)[static_cast<std::size_t>(id)];
}

const Wavetable& OscillatorTables::selectWavetable(std::int32_t position, double harmonics,
                                                   bool isOscillator3) const {
    // Also a negative or undefined count.
    if (!(harmonics >= 2.0)) {
        return sineTable();
    }
    position = std::clamp(position, 0, kHighestWavePosition);
    const WavetableSetId id = position == 1 && isOscillator3
                                  ? WavetableSetId::FallingSawtooth
                                  : static_cast<WavetableSetId>(position);
    const auto count = harmonics < kRichestTop ? static_cast<std::size_t>(harmonics)
                                               : static_cast<std::size_t>(kRichestTop);
    return *tableSet(id)[static_cast<std::size_t>(kVersionForCount[count])];
}

} // namespace Halvern
