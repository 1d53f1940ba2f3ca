// The excitation waveform a note is plucked with: which blend each Shape value gives, and the
// hand-over from parameter writes on one thread to note starts on another.
#include "bass/plugin/VaString.h"
#include "voicer/NoiseReader.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace {

constexpr std::int32_t kShape = 4;
constexpr std::int32_t kLength = kExcitationLength;

using Waveform = std::function<double(std::int32_t)>;

// The five source waveforms as a musician would describe them.
std::array<float, kLength> noiseWaveform() {
    std::array<float, kLength> values{};
    NoiseReader noise;
    for (float& value : values) {
        value = static_cast<float>((noise.nextNoise() + 1.0) * 0.35);
    }
    return values;
}

const std::array<float, kLength> kNoise = noiseWaveform();

const Waveform kFlat = [](std::int32_t) { return 0.5; };
const Waveform kTriangle = [](std::int32_t k) {
    return k < 2048 ? k / 2048.0 : (4095 - k) / 2048.0;
};
const Waveform kDelayedRamp = [](std::int32_t k) { return k < 820 ? 0.0 : 1.25 * k / 4096.0; };
const Waveform kRamp = [](std::int32_t k) { return 1.2 * k / 4096.0; };
const Waveform kNoiseWave = [](std::int32_t k) { return double{kNoise[k]}; };

struct ShapeCase {
    float shape;
    Waveform first;
    Waveform second;
    double share; // of the second
};

TEST(Excitation, EachQuarterOfShapeCrossesOnePairOfWaveforms) {
    const ShapeCase cases[] = {
        {0.0f, kFlat, kTriangle, 0.0},
        {0.125f, kFlat, kTriangle, 0.5},
        {0.25f, kTriangle, kDelayedRamp, 0.0},
        {0.5f, kDelayedRamp, kRamp, 0.0},
        {0.75f, kRamp, kNoiseWave, 0.0},
        {0.875f, kRamp, kNoiseWave, 0.5},
        {1.0f, kRamp, kNoiseWave, 254.0 / 256.0}, // the noise never quite alone
    };
    VaString bass(nullptr);
    for (const ShapeCase& c : cases) {
        bass.writeParameter(kShape, c.shape);
        const float* table = bass.excitationForNoteStart();
        for (std::int32_t k = 0; k < kLength; ++k) {
            const double expected = (1.0 - c.share) * c.first(k) + c.share * c.second(k);
            ASSERT_NEAR(table[k], expected, 1e-6) << "shape " << c.shape << " at " << k;
        }
    }
}

TEST(Excitation, FollowsTheSelectedProgramsShape) {
    VaString bass(nullptr);
    EXPECT_EQ(bass.excitationForNoteStart()[100], 0.5f); // program 0: Shape 0, flat
    bass.selectProgram(5);                               // Clavinet: Shape 1
    EXPECT_NEAR(bass.excitationForNoteStart()[100], (2 * kRamp(100) + 254 * kNoise[100]) / 256,
                1e-6);
}

// Shape writes on the interface thread while the audio thread keeps starting notes: every note
// start sees one whole waveform, never a mix of two.
TEST(Excitation, NoteStartsNeverSeeAHalfWrittenWaveform) {
    VaString bass(nullptr);
    std::atomic<bool> writing{true};
    std::thread interface([&] {
        for (int i = 0; i < 20000; ++i) {
            bass.writeParameter(kShape, i % 2 == 0 ? 0.25f : 0.0f);
        }
        writing = false;
    });
    int starts = 0;
    bool whole = true;
    while (writing || starts < 100) {
        const float* table = bass.excitationForNoteStart();
        const bool flat = table[0] == 0.5f;
        for (std::int32_t k = 0; k < kLength && whole; k += 64) {
            whole = table[k] == static_cast<float>(flat ? kFlat(k) : kTriangle(k));
        }
        ++starts;
    }
    interface.join();
    EXPECT_TRUE(whole);
}

} // namespace
