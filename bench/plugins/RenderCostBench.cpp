// Render cost of both plug-ins as a host sees it. Without arguments of its own it runs the
// Google Benchmark cases (time per voice per sample, real-time factors); with
//   --list             it prints each case: name, held voices, instruction target, factor target;
//   --callgrind NAME   it renders the case's window once and prints the number of samples to
//                      divide the count by; run it under callgrind collecting inside the render
//                      entry only (--collect-atstart=no --toggle-collect='RecordEntries::
//                      renderReplacing*'), so no instruction of this program is counted.
#include "bench/plugins/RenderCases.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace renderCost {
namespace {

// What one voice's share of a window is divided by: voice samples, or samples for no voice.
double samplesToDivideBy(std::int32_t voices) {
    return static_cast<double>(kWindowFrames) * (voices > 0 ? voices : 1);
}

void list() {
    for (const RenderCase& c : renderCases()) {
        std::printf("%s %d %g %g\n", c.name, c.channels * c.notesPerChannel, c.maxInstructions,
                    c.minRealTimeFactor);
    }
}

int measureUnderCallgrind(std::string_view name) {
    for (const RenderCase& c : renderCases()) {
        if (name != c.name) {
            continue;
        }
        CasePlayer player(c);
        player.startNotes();
        for (std::int32_t b = 0; b < player.windowBlocks(); ++b) {
            player.renderBlock();
        }
        std::printf("%.0f\n", samplesToDivideBy(player.voices()));
        return 0;
    }
    std::fprintf(stderr, "no render-cost case named %.*s\n", static_cast<int>(name.size()),
                 name.data());
    return 1;
}

// One iteration is one window from fresh notes in a freshly set-up instance; only the window's
// event intake and rendering are timed. Setting an instance up takes longer than most windows,
// so the iterations are counted rather than grown to a minimum time.
constexpr std::int64_t kWindows = 12;

void renderWindow(benchmark::State& state, const RenderCase* renderCase) {
    std::int32_t voices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<CasePlayer>(*renderCase);
        voices = player->voices();
        state.ResumeTiming();
        player->startNotes();
        for (std::int32_t b = 0; b < player->windowBlocks(); ++b) {
            player->renderBlock();
        }
        state.PauseTiming();
        player.reset();
        state.ResumeTiming();
    }
    const double windows = static_cast<double>(state.iterations());
    // Rates over the timed seconds; the inverse of samples per second, scaled to nanoseconds.
    state.counters["ns_per_voice_sample"] =
        benchmark::Counter(windows * samplesToDivideBy(voices) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] =
        benchmark::Counter(windows * kWindowFrames / kSampleRate, benchmark::Counter::kIsRate);
}

void registerBenchmarks() {
    for (const RenderCase& c : renderCases()) {
        benchmark::RegisterBenchmark(c.name, renderWindow, &c)
            ->Iterations(kWindows)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace
} // namespace renderCost

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        renderCost::list();
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--callgrind") == 0) {
        return renderCost::measureUnderCallgrind(argv[2]);
    }
    renderCost::registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
