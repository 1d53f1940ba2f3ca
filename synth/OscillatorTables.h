// The oscillators' single-cycle tables: a sine and a triangle kept for the whole process, and the
// band-limited wavetable sets that all live synthesizer engines share.
#pragma once

#include <array>
#include <cstdint>

namespace Halvern {

inline constexpr std::int32_t kWavetableLength = 4096;
inline constexpr std::int32_t kWavetableVersions = 16;

// Version k of a band-limited waveform holds the harmonics 1 .. limit[k] - 1.
inline constexpr std::array<std::int16_t, kWavetableVersions> kHarmonicLimits{
    2, 4, 8, 12, 16, 20, 28, 36, 48, 64, 84, 112, 150, 200, 300, 400};

enum class WavetableSetId : std::int32_t {
    Blend,          // triangle-sawtooth blend, wave position 1 of oscillators 1 and 2
    RisingSawtooth, // position 2
    Square,         // position 3
    WidePulse,      // position 4, 33 % duty
    NarrowPulse,    // position 5, 23 % duty
    FallingSawtooth // position 1 of oscillator 3
};
inline constexpr std::int32_t kWavetableSetCount = 6;

// Versions 0..15 of one waveform, kWavetableLength floats each.
using WavetableSet = std::array<const float*, kWavetableVersions>;

// Built on first use and kept for the process; kWavetableLength floats.
const float* sineTable();
// Not band-limited: the one waveform that aliases.
const float* triangleTable();

// A share of the band-limited sets: the first live share builds them, the last one frees them.
// Construct and destroy outside the audio thread; every share sees the same tables.
class OscillatorTables {
public:
    OscillatorTables();
    ~OscillatorTables();
    OscillatorTables(const OscillatorTables&) = delete;
    OscillatorTables& operator=(const OscillatorTables&) = delete;

    [[nodiscard]] const WavetableSet& tableSet(WavetableSetId id) const;

    // The table an oscillator plays at wave position 0..5 and frequency in hertz: the version
    // whose harmonics all stay below half the sample rate, the triangle at position 0, and the
    // sine wherever not even a second harmonic fits.
    [[nodiscard]] const float* selectWavetable(std::int32_t position, double frequency,
                                               bool isOscillator3, double sampleRate) const;

private:
    const std::array<WavetableSet, kWavetableSetCount>* sets_;
};

} // namespace Halvern
