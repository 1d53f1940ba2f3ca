// Oscillator tables: additive construction of the band-limited sets and the choice of a version.
#include "synth/OscillatorTables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Halvern {

namespace {

// 2 pi / 4096 rounded to single precision: the phase step every table has been built with.
constexpr double kPhaseStep = 0.0015339807880859375;
constexpr std::int32_t kHalfLength = kWavetableLength / 2;
constexpr std::int32_t kHighestWavePosition = 5;
// Each version has a slot a little longer than the part it uses.
constexpr std::int32_t kSlotLength = 4100;

using Versions = std::array<float*, kWavetableVersions>;
using Sets = std::array<WavetableSet, kWavetableSetCount>;

struct SharedWavetables {
    std::unique_ptr<float[]> block;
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
            out[k][i] = static_cast<float>(scale * sum);
            first = limit;
        }
    }
}

double sawtoothTerm(std::int32_t n, double x) {
    return std::sin(n * x) / n;
}

void buildRisingSawtooth(const Versions& out) {
    buildAdditive(out, false, 0.5, sawtoothTerm);
    // The series falls; exchanging and negating the halves turns it into a rise that passes
    // through 0 at entry 0.
    for (float* table : out) {
        for (std::int32_t i = 0; i < kHalfLength; ++i) {
            const float first = table[i];
            table[i] = -table[i + kHalfLength];
            table[i + kHalfLength] = -first;
        }
    }
}

void buildNegated(const Versions& out, const Versions& source) {
    for (std::int32_t k = 0; k < kWavetableVersions; ++k) {
        std::transform(source[k], source[k] + kWavetableLength, out[k], [](float v) { return -v; });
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
            out[k][i] =
                static_cast<float>(1.5 * (h[kWavetableLength - 1 - i] + 0.65 * h[i]) - 0.85);
        }
    }
}

std::unique_ptr<SharedWavetables> buildSharedWavetables() {
    auto shared = std::make_unique<SharedWavetables>();
    shared->block = std::make_unique<float[]>(static_cast<std::size_t>(kWavetableSetCount) *
                                              kWavetableVersions * kSlotLength);
    std::array<Versions, kWavetableSetCount> versions{};
    for (std::int32_t s = 0; s < kWavetableSetCount; ++s) {
        for (std::int32_t k = 0; k < kWavetableVersions; ++k) {
            float* slot = shared->block.get() + (s * kWavetableVersions + k) * kSlotLength;
            versions[s][k] = slot;
            shared->sets[s][k] = slot;
        }
    }
    const auto of = [&versions](WavetableSetId id) -> const Versions& {
        return versions[static_cast<std::size_t>(id)];
    };
    buildBlend(of(WavetableSetId::Blend));
    buildRisingSawtooth(of(WavetableSetId::RisingSawtooth));
    buildNegated(of(WavetableSetId::FallingSawtooth), of(WavetableSetId::RisingSawtooth));
    buildSquare(of(WavetableSetId::Square));
    buildPulse(of(WavetableSetId::WidePulse), 33.0 / 100.0);
    buildPulse(of(WavetableSetId::NarrowPulse), 23.0 / 100.0);
    return shared;
}

} // namespace

const float* sineTable() {
    static const std::array<float, kWavetableLength> table = [] {
        std::array<float, kWavetableLength> t{};
        for (std::int32_t i = 0; i < kWavetableLength; ++i) {
            t[i] = static_cast<float>(std::sin(i * kPhaseStep));
        }
        return t;
    }();
    return table.data();
}

const float* triangleTable() {
    static const std::array<float, kWavetableLength> table = [] {
        std::array<float, kWavetableLength> t{};
        for (std::int32_t i = 0; i < kHalfLength; ++i) {
            t[i] = 4.0f * static_cast<float>(i) / kWavetableLength - 1.0f;
        }
        for (std::int32_t i = kHalfLength; i < kWavetableLength; ++i) {
            t[i] = t[kWavetableLength - 1 - i];
        }
        return t;
    }();
    return table.data();
}

OscillatorTables::OscillatorTables() {
    // Built here so that no audio thread is ever the first to ask for them.
    static_cast<void>(sineTable());
    static_cast<void>(triangleTable());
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

const float* OscillatorTables::selectWavetable(std::int32_t position, double frequency,
                                               bool isOscillator3, double sampleRate) const {
    // The harmonics that fit below half the sample rate. Comparing the real number with the
    // integer limits answers as its whole part would, and no frequency can overflow a conversion.
    const double harmonics = sampleRate * 0.5 / frequency;
    if (!(harmonics >= 2.0)) {
        return sineTable();
    }
    position = std::clamp(position, 0, kHighestWavePosition);
    if (position == 0) {
        return triangleTable();
    }
    const WavetableSetId id = position == 1 && isOscillator3
                                  ? WavetableSetId::FallingSawtooth
                                  : static_cast<WavetableSetId>(position - 1);
    const WavetableSet& set = tableSet(id);
    for (std::int32_t k = 1; k < kWavetableVersions; ++k) {
        if (harmonics < kHarmonicLimits[k]) {
            return set[k - 1];
        }
    }
    return set[kWavetableVersions - 1];
}

} // namespace Halvern
