// Builds the Shape waveforms; computed in double, stored as float.
#include "bass/dsp/ShapeWaveforms.h"

#include "voicer/NoiseReader.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr std::int32_t kHalf = kExcitationLength / 2;
// Samples of zero before the delayed ramp starts.
constexpr std::int32_t kRampDelay = 820;

// Evaluates formula at each index 0 to kExcitationLength - 1 in double and narrows each result to
// float.
template <typename Formula> std::unique_ptr<float[]> makeWaveform(Formula formula) {
    auto table = std::make_unique<float[]>(kExcitationLength);
    for (std::int32_t k = 0; k < kExcitationLength; ++k) {
        table[k] = static_cast<float>(formula(static_cast<double>(k)));
    }
    return table;
}

} // namespace

void addShapeWaveforms(WaveMorpher& morpher) {
    const double length = kExcitationLength;
    NoiseReader noise;
    // Five tables in this order: a constant, a triangle peaking at kHalf, a delayed ramp, a plain
    // ramp, and scaled noise.
    std::unique_ptr<float[]> waveforms[kShapeWaveformCount] = {
        makeWaveform([](double) { return 0.5; }),
        makeWaveform([&](double k) { return k < kHalf ? k / kHalf : (length - 1 - k) / kHalf; }),
        makeWaveform([&](double k) { return k < kRampDelay ? 0.0 : 1.25 * k / length; }),
        makeWaveform([&](double k) { return 1.2 * k / length; }),
        makeWaveform([&](double) { return (noise.nextNoise() + 1.0) * 0.35; }),
    };
    for (auto& waveform : waveforms) {
        // Five tables of one length never exceed what the morpher holds.
        [[maybe_unused]] const bool added =
            morpher.addTable(std::move(waveform), kExcitationLength, kShapeSteps);
    }
}

ShapePair shapePairFor(float shape) noexcept {
    constexpr float kQuarter = 0.25f;
    shape = std::clamp(shape, 0.0f, 1.0f);
    std::int32_t pair = 0;
    // Each whole quarter moves to the next pair, up to pair 3; for example, 0.6 gives pair 2 with
    // 0.1 left.
    while (pair < 3 && shape >= kQuarter) {
        shape -= kQuarter;
        ++pair;
    }
    const auto step = static_cast<std::int32_t>(shape * 4.0f * static_cast<float>(kShapeSteps));
    // The remainder sets the step: 0.1 gives 0.4 * kShapeSteps. Shape 1 leaves 0.25 in pair 3,
    // which gives a step of kShapeSteps, and that is cut to kShapeSteps - 2.
    return {pair, std::min(step, kShapeSteps - 2)};
}
