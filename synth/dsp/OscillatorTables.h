// The oscillators' single-cycle tables: a sine kept for the whole process, and the band-limited
// wavetable sets that all live synthesizer engines share.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Halvern {

inline constexpr std::int32_t kWavetableLength = 4096;
// Each table keeps the extremes of every stretch of this many entries.
inline constexpr std::int32_t kWavetableSegmentLength = 64;
inline constexpr std::int32_t kWavetableSegments = kWavetableLength / kWavetableSegmentLength;

namespace detail {

inline constexpr std::int32_t kRichestTopHarmonic = 399;

// One harmonic more per version while that is at least an eighth more, then an eighth more: a
// pitch always gets every harmonic that stays below half the sample rate while up to 16 fit, and
// every one below 8/9 of it (19.6 kHz at 44.1 kHz) where more fit. Crossfades make each change
// of version smooth, so versions can follow each other this closely.
constexpr std::int32_t nextTopHarmonic(std::int32_t top) {
    return std::min(std::max(top + 1, top * 9 / 8), kRichestTopHarmonic);
}

constexpr std::int32_t versionCount() {
    std::int32_t count = 1;
    for (std::int32_t top = 2; top < kRichestTopHarmonic; top = nextTopHarmonic(top)) {
        ++count;
    }
    return count;
}

} // namespace detail

inline constexpr std::int32_t kWavetableVersions = detail::versionCount();

// Version k of a band-limited waveform holds the harmonics 1 .. limit[k] - 1; version 0 the
// first two.
inline constexpr std::array<std::int16_t, kWavetableVersions> kHarmonicLimits = [] {
    std::array<std::int16_t, kWavetableVersions> limits{};
    std::int32_t top = 2;
    for (std::int16_t& limit : limits) {
        limit = static_cast<std::int16_t>(top + 1);
        top = detail::nextTopHarmonic(top);
    }
    return limits;
}();

enum class WavetableSetId : std::int32_t {
    Triangle,       // wave position 0
    Blend,          // triangle-sawtooth blend, wave position 1 of oscillators 1 and 2
    RisingSawtooth, // position 2
    Square,         // position 3
    WidePulse,      // position 4, 33 % duty
    NarrowPulse,    // position 5, 23 % duty
    FallingSawtooth // position 1 of oscillator 3
};
inline constexpr std::int32_t kWavetableSetCount = 7;

// One cycle, what bounds the values an oscillator reads from it, and which version it is.
struct Wavetable {
    std::array<float, kWavetableLength> values;
    std::array<float, kWavetableSegments> lowest; // of each kWavetableSegmentLength entries
    std::array<float, kWavetableSegments> highest;
    float lowestValue;
    float highestValue;
    std::int32_t topHarmonic; // 1 for the sine
    std::int32_t richerTop;   // the next version's top harmonic; for the sine, version 0's
    std::int32_t set;         // a WavetableSetId; -1 for the sine

    // The lowest and highest value read while a phase moves on from phase by up to span entries
    // (span >= 0), round the table as often as it takes.
    [[nodiscard]] std::pair<float, float> range(double phase, double span) const {
        if (!(span < kWavetableLength - 2 * kWavetableSegmentLength)) {
            return {lowestValue, highestValue};
        }
        // One entry more either side covers an index taken toward zero from a negative phase.
        const auto first =
            static_cast<std::int32_t>(std::floor((phase - 1.0) / kWavetableSegmentLength));
        const auto last =
            static_cast<std::int32_t>(std::floor((phase + span + 1.0) / kWavetableSegmentLength));
        std::pair<float, float> r{highestValue, lowestValue};
        for (std::int32_t s = first; s <= last; ++s) {
            const std::int32_t segment = s & (kWavetableSegments - 1);
            r.first = std::min(r.first, lowest[segment]);
            r.second = std::max(r.second, highest[segment]);
        }
        return r;
    }
};

// Versions 0..kWavetableVersions - 1 of one waveform.
using WavetableSet = std::array<const Wavetable*, kWavetableVersions>;

// Built on first use and kept for the process.
const Wavetable& sineTable();

// A share of the band-limited sets: the first live share builds them, the last one frees them.
// Construct and destroy outside the audio thread; every share sees the same tables.
class OscillatorTables {
public:
    OscillatorTables();
    ~OscillatorTables();
    OscillatorTables(const OscillatorTables&) = delete;
    OscillatorTables& operator=(const OscillatorTables&) = delete;

    [[nodiscard]] const WavetableSet& tableSet(WavetableSetId id) const;

    // The table an oscillator plays at wave position 0..5 where `harmonics` of its harmonics fit
    // at or below half the sample rate (half the rate over the frequency): the richest version
    // whose harmonics all fit, and the sine where fewer than 2 do.
    [[nodiscard]] const Wavetable& selectWavetable(std::int32_t position, double harmonics,
                                                   bool isOscillator3) const;

private:
    const std::array<WavetableSet, kWavetableSetCount>* sets_;
};

} // namespace Halvern
