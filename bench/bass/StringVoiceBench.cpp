// What a plucked string costs: one voice per sample, held, fading, and long after the pluck,
// and the real-time factor of all eight voices sounding at once.
#include "bass/plugin/VaString.h"
#include "bass/engine/VaStringVoice.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kBlock = 512;
constexpr float kSampleRate = 44100.0f;

struct Outputs {
    std::vector<float> left = std::vector<float>(kBlock);
    std::vector<float> right = std::vector<float>(kBlock);
    std::array<float*, 2> pointers{left.data(), right.data()};
};

// A note as the allocator starts it: channel volume and pan as they start, full velocity.
void pluck(VaStringVoice& voice, std::int32_t key) {
    voice.volume = 0.78;
    voice.pan = 0.5;
    voice.velocity = 1.0;
    voice.state = VoiceState::active;
    voice.setReleased(false);
    voice.startNote(key, voice.velocity);
}

// One string, rendered block after block. Argument 0: held; 1: fading after note-off (Release
// 0, the longest fade), plucked again when it ends; 2: held after 30 seconds of ringing, when
// the loop's higher partials have decayed toward the denormal range.
void BM_OneStringPerSample(benchmark::State& state) {
    VaString bass(nullptr);
    bass.changeSampleRate(kSampleRate);
    bass.writeParameter(3, 0.0f);
    VaStringVoice voice(bass);
    Outputs out;
    pluck(voice, 40);
    if (state.range(0) == 2) {
        for (std::int32_t i = 0; i < 30 * static_cast<std::int32_t>(kSampleRate) / kBlock; ++i) {
            voice.render(nullptr, out.pointers.data(), kBlock, 0);
        }
    }
    const bool fading = state.range(0) == 1;
    for (auto _ : state) {
        voice.render(nullptr, out.pointers.data(), kBlock, 0);
        if (voice.state == VoiceState::finished) {
            pluck(voice, 40);
        } else if (fading && !voice.released) {
            // After the note's first block, so the fade starts from full level.
            [[maybe_unused]] const bool released = voice.releaseNote(0.0);
        }
        benchmark::DoNotOptimize(out.left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneStringPerSample)->ArgName("stage")->Arg(0)->Arg(1)->Arg(2);

// Eight strings held on different keys, into cleared outputs as the allocator renders them.
void BM_EightStringsRealTimeFactor(benchmark::State& state) {
    VaString bass(nullptr);
    bass.changeSampleRate(kSampleRate);
    std::array<std::unique_ptr<VaStringVoice>, VaString::kVoiceCount> voices;
    std::int32_t key = 28;
    for (auto& voice : voices) {
        voice = std::make_unique<VaStringVoice>(bass);
        pluck(*voice, key);
        key += 5;
    }
    Outputs out;
    for (auto _ : state) {
        std::fill(out.left.begin(), out.left.end(), 0.0f);
        std::fill(out.right.begin(), out.right.end(), 0.0f);
        for (auto& voice : voices) {
            voice->render(nullptr, out.pointers.data(), kBlock, 0);
        }
        benchmark::DoNotOptimize(out.left.data());
        benchmark::ClobberMemory();
    }
    // Seconds of audio per second of work.
    state.counters["realtime_factor"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kSampleRate,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EightStringsRealTimeFactor);

} // namespace
