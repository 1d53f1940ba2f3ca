// Cost of Tarsk's voice per voice and frame on its three paths (2-pole, 4-pole frame by frame,
// 4-pole grouped), with and without modulation, and the whole plug-in's real-time factor with
// 64 held voices at 44100 Hz.
#include "synth/plugin/Pell.h"
#include "synth/engine/ProgramParameters.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace Halvern {
namespace {

constexpr float kRate = 44100.0f;
constexpr std::int32_t kBlock = 512;

std::intptr_t host(EffectRecord*, std::int32_t request, std::int32_t, std::intptr_t, void*, float) {
    return request == hostVersion ? 2400 : 0;
}

enum class Path { twoPole, fourPoleFrames, fourPoleGroups };

// A plug-in driven through its record, with 8 output buffers on 16-byte boundaries or, for
// the frame-by-frame 4-pole path, one float off them.
class Player {
public:
    explicit Player(bool misaligned) : effect_(new Pell(&host)), record_(effect_->effectRecord()) {
        dispatch(reqSampleRate, 0, kRate);
        dispatch(reqBlockSize, kBlock, 0.0f);
        dispatch(reqAudioActive, 1, 0.0f);
        effect_->applyEditorValue(ParameterId::maxVoices, 1.0f);
        for (std::size_t o = 0; o < pointers_.size(); ++o) {
            pointers_[o] = storage_[o].data() + (misaligned ? 1 : 0);
        }
    }
    ~Player() { dispatch(reqClose, 0, 0.0f); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Saw and wide pulse into the filter, both envelopes moving for seconds.
    void sound(std::int32_t channel, bool fourPole, bool modulated) {
        using namespace ParameterId;
        std::array<float, kProgramParameterCount> s{};
        s[tune] = s[osc2] = s[osc3] = 0.5f;
        s[range1] = s[range2] = s[range3] = 0.6f;
        s[wave1] = 0.4f;
        s[wave2] = 0.8f;
        s[mix1] = s[mix2] = 0.7f;
        s[cutoff] = 0.5f;
        s[q] = 0.5f;
        s[filterAmount] = 0.6f;
        s[filterAttack] = s[vcaAttack] = 1.0f; // 10 seconds
        s[filterSustain] = s[vcaSustain] = 0.8f;
        s[bendRange] = 2.0f / 12.0f;
        s[twoOrFourPole] = fourPole ? 1.0f : 0.0f;
        if (modulated) {
            s[mix3] = 0.3f;
            s[noise] = 0.2f;
            s[modmix] = 0.3f;
            s[oscModulation] = s[filterModulation] = 1.0f;
        }
        for (std::int32_t id = 0; id < kProgramParameterCount; ++id) {
            record_->parameterWriteEntry(record_, channel * kProgramParameterCount + id,
                                         s[static_cast<std::size_t>(id)]);
        }
        midi(static_cast<std::uint8_t>(0xB0 | channel), 1, modulated ? 90 : 0);
    }

    void notes(std::int32_t channel, std::int32_t count, bool on) {
        for (std::int32_t n = 0; n < count; ++n) {
            midi(static_cast<std::uint8_t>((on ? 0x90 : 0x80) | channel), 36 + 3 * n + channel,
                 on ? 100 : 0);
        }
    }

    void render() { record_->replacingEntry(record_, nullptr, pointers_.data(), kBlock); }

private:
    void dispatch(std::int32_t request, std::intptr_t value, float opt) {
        record_->dispatchEntry(record_, request, 0, value, nullptr, opt);
    }
    void midi(std::uint8_t status, std::int32_t first, std::int32_t second) {
        MidiEvent event =
            midiEvent(status, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second));
        alignas(EventList) std::array<std::byte, sizeof(EventList)> storage{};
        auto* list = new (storage.data()) EventList{};
        list->count = 1;
        list->events[0] = reinterpret_cast<KytEvent*>(&event);
        record_->dispatchEntry(record_, reqEvents, 0, 0, list, 0.0f);
    }

    Pell* effect_; // the close request deletes it
    EffectRecord* record_;
    struct alignas(16) Buffer : std::array<float, kBlock + 4> {};
    std::array<Buffer, Pell::kOutputCount> storage_{};
    std::array<float*, Pell::kOutputCount> pointers_{};
};

// Arguments: path, modulation (0 or 1). Items: voice frames.
void voicePaths(benchmark::State& state) {
    constexpr std::int32_t kVoices = 16;
    constexpr std::int64_t kRestartBlocks = 200; // before the 10-second attacks end
    const auto path = static_cast<Path>(state.range(0));
    const bool modulated = state.range(1) != 0;
    Player player(path == Path::fourPoleFrames);
    player.sound(0, path != Path::twoPole, modulated);
    player.notes(0, kVoices, true);
    std::int64_t blocks = 0;
    for (auto _ : state) {
        player.render();
        if (++blocks % kRestartBlocks == 0) {
            player.notes(0, kVoices, false);
            player.notes(0, kVoices, true);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock * kVoices);
}
BENCHMARK(voicePaths)
    ->ArgNames({"path", "modulated"})
    ->ArgsProduct({{static_cast<int>(Path::twoPole), static_cast<int>(Path::fourPoleFrames),
                    static_cast<int>(Path::fourPoleGroups)},
                   {0, 1}});

// 64 voices held over 16 channels, both filters and both procedures. The counter is seconds
// of audio per second of processor time.
void realTimeFactor(benchmark::State& state) {
    Player player(false);
    for (std::int32_t c = 0; c < 16; ++c) {
        player.sound(c, c % 2 == 1, c % 4 >= 2);
        player.notes(c, 4, true);
    }
    for (auto _ : state) {
        player.render();
    }
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(realTimeFactor);

} // namespace
} // namespace Halvern
