// Cost of the voice's sound sources: envelope blocks, filter frames, wavetable construction.
#include "synth/dsp/ADSRProcessor.h"
#include "synth/dsp/OscillatorTables.h"
#include "synth/dsp/PellADSR.h"
#include "synth/dsp/VoiceFilter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Halvern {
namespace {

std::vector<double> testSignal(int frames) {
    std::vector<double> signal(frames);
    unsigned state = 1;
    for (double& v : signal) {
        state = state * 1103515245u + 12345u;
        v = static_cast<double>((state >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
    return signal;
}

// Blocks that render a curve: a note cycling through attack, decay and release.
void envelopeBlock(benchmark::State& state) {
    const auto frames = static_cast<std::int32_t>(state.range(0));
    PellADSR envelope(0, 48000);
    envelope.setBlockSize(frames);
    envelope.setAttack(0.3f);
    envelope.setDecay(0.35f);
    envelope.setSustain(0.5f);
    envelope.setRelease(0.35f);
    ADSRProcessor processor(&envelope);
    processor.trigger();
    const float* values = nullptr;
    float constant = 0.0f;
    for (auto _ : state) {
        if (processor.stage() == EnvelopeStage::Sustain) {
            processor.startRelease(false);
        } else if (processor.stage() == EnvelopeStage::Idle) {
            processor.trigger();
        }
        benchmark::DoNotOptimize(processor.process(values, constant, frames));
        benchmark::DoNotOptimize(values);
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(envelopeBlock)->Arg(64)->Arg(256)->Arg(1024);

// u sweeps the cutoff range so that the clamps are not always taken the same way.
template <bool FourPole> void filterFrame(benchmark::State& state) {
    const std::vector<double> input = testSignal(1024);
    std::vector<float> cutoff(input.size());
    for (std::size_t i = 0; i < cutoff.size(); ++i) {
        cutoff[i] = static_cast<float>(i) / static_cast<float>(cutoff.size());
    }
    VoiceFilter filter;
    filter.setFilterResonance(0.8, FourPole);
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i < input.size(); ++i) {
            sum += FourPole ? filter.filter4Pole(input[i], cutoff[i])
                            : filter.filter2Pole(input[i], cutoff[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(filterFrame<false>)->Name("twoPoleFrame");
BENCHMARK(filterFrame<true>)->Name("fourPoleFrame");

// The only share alive, so every iteration builds and frees the whole set.
void wavetableConstruction(benchmark::State& state) {
    for (auto _ : state) {
        const OscillatorTables tables;
        benchmark::DoNotOptimize(tables.tableSet(WavetableSetId::Blend)[15]);
    }
}
BENCHMARK(wavetableConstruction)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Halvern
