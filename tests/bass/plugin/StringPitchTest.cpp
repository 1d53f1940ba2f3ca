// The bass in tune: every key of its range against equal temperament (A = 440 Hz at key 69), at
// the rates hosts use, with light and heavy damping and with the pitch bent at note start.
#include "tests/bass/plugin/AudioMeasures.h"
#include "tests/bass/plugin/OstrelHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr std::int32_t kDamper = 0;
constexpr std::uint8_t kBendCentre = 64;

struct TuningCase {
    float sampleRate;
    float damper;
    std::uint8_t bendMsb; // pitch bend at note start, lsb 0: 64 none, 0 two semitones down
};

// Keys above 59 sound in the octave below 60; bend spans two semitones each way.
double equalTemperedHz(std::int32_t key, std::uint8_t bendMsb) {
    while (key > 59) {
        key -= 12;
    }
    const double bend = bendMsb * 128 / 8192.0 - 1.0;
    return 440.0 * std::exp2((key - 69 + 2.0 * bend) / 12.0);
}

// The pitch of a held note over a second from a fifth of a second on, once the pluck settled:
// a period found by autocorrelation, refined by the fundamental's phase across the second.
double measuredHz(const TuningCase& c, std::int32_t key, double expectedHz) {
    OstrelHost host(c.sampleRate);
    host.setParameter(kDamper, c.damper);
    host.midi(0xE0, 0, c.bendMsb);
    host.noteOn(static_cast<std::uint8_t>(key));
    const auto first = static_cast<std::size_t>(c.sampleRate / 5);
    const auto last = first + static_cast<std::size_t>(c.sampleRate);
    const StereoAudio audio = host.render(static_cast<std::int32_t>(last));
    const double expectedPeriod = c.sampleRate / expectedHz;
    const double period = periodInSamples(audio.left, first, first + (last - first) / 4,
                                          static_cast<std::int32_t>(expectedPeriod * 0.96),
                                          static_cast<std::int32_t>(expectedPeriod * 1.04) + 1);
    return partialFrequency(audio.left, first, last, 1.0 / period) * c.sampleRate;
}

TEST(StringPitch, EveryKeyIsWithinACentOfEqualTemperament) {
    const TuningCase cases[] = {
        {44100.0f, 0.1f, kBendCentre}, // the first program's damping
        {48000.0f, 0.1f, kBendCentre}, {96000.0f, 0.1f, kBendCentre},
        {22050.0f, 0.1f, kBendCentre}, {192000.0f, 0.1f, kBendCentre},
        {44100.0f, 0.0f, kBendCentre}, // the heaviest loop filter
        {48000.0f, 0.5f, kBendCentre}, {96000.0f, 1.0f, kBendCentre},
        {44100.0f, 0.1f, 0},           {48000.0f, 0.6f, 127},
    };
    for (const TuningCase& c : cases) {
        for (std::int32_t key = 28; key <= 67; ++key) {
            const double expected = equalTemperedHz(key, c.bendMsb);
            const double cents = 1200.0 * std::log2(measuredHz(c, key, expected) / expected);
            EXPECT_NEAR(cents, 0.0, 1.0)
                << "key " << key << " at " << c.sampleRate << " Hz, Damper " << c.damper
                << ", bend msb " << int{c.bendMsb};
        }
    }
}

} // namespace
