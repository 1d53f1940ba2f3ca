// Cost of the multi-timbral engine: a parameter write that reaches every sounding voice of a
// program, and blocks of all 16 channels playing into the four output pairs.
#include "synth/plugin/Pell.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace Halvern {
namespace {

std::intptr_t host(EffectRecord*, std::int32_t request, std::int32_t, std::intptr_t, void*, float) {
    return request == hostVersion ? 2400 : 0;
}

// Note-ons for channels 0..15, notesPerChannel each.
class Chords {
public:
    // Builds 16 × notesPerChannel note-ons at velocity 100, key 48 + 4n + c, so channel 3's second
    // note (n = 1) is key 55; the channel offset keeps channels from sharing keys until c reaches
    // 4.
    explicit Chords(std::int32_t notesPerChannel) {
        for (std::int32_t c = 0; c < 16; ++c) {
            for (std::int32_t n = 0; n < notesPerChannel; ++n) {
                events_.push_back(midiEvent(static_cast<std::uint8_t>(0x90 | c),
                                            static_cast<std::uint8_t>(48 + 4 * n + c), 100));
            }
        }
        // The list is placement-constructed in a byte buffer big enough for the header plus one
        // pointer per event; each slot points into events_, which is never resized afterwards, so
        // the pointers stay valid for the life of the Chords.
        storage_.resize(sizeof(EventList) + events_.size() * sizeof(KytEvent*));
        list_ = new (storage_.data()) EventList{};
        list_->count = static_cast<std::int32_t>(events_.size());
        // The host's list runs past the two pointers the record declares.
        KytEvent** slots = list_->events;
        for (std::size_t i = 0; i < events_.size(); ++i) {
            slots[i] = reinterpret_cast<KytEvent*>(&events_[i]);
        }
    }
    EventList* list() { return list_; }

private:
    std::vector<MidiEvent> events_;
    std::vector<std::byte> storage_;
    EventList* list_ = nullptr;
};

// One buffer of the given frame count per plug-in output; pointers are taken only after every
// buffer exists, so they stay valid.
struct Outputs {
    explicit Outputs(std::int32_t frames)
        : buffers(Pell::kOutputCount, std::vector<float>(static_cast<std::size_t>(frames))) {
        for (std::vector<float>& buffer : buffers) {
            pointers.push_back(buffer.data());
        }
    }
    std::vector<std::vector<float>> buffers;
    std::vector<float*> pointers;
};

// Sample rate and maximum block size are set before the audio is activated; maxVoices is then
// written at 1.0.
void prepare(Pell& effect, std::int32_t blockFrames) {
    effect.changeSampleRate(48000.0f);
    effect.changeMaxBlockSize(blockFrames);
    effect.activateAudio();
    effect.applyEditorValue(ParameterId::maxVoices, 1.0f);
}

// All channels on one program, so a cutoff write updates every sounding voice.
void parameterWriteToSoundingVoices(benchmark::State& state) {
    // Arg(1) and Arg(4) give 16 and 64 note-ons in all.
    const auto notesPerChannel = static_cast<std::int32_t>(state.range(0));
    Pell effect(&host);
    prepare(effect, 256);
    for (std::int32_t c = 0; c < 16; ++c) {
        // c / 15 maps channels 0..15 onto 0..1 (channel 15 → 1.0); each channel is selected before
        // its program is written.
        effect.applyEditorValue(ParameterId::currentChannel, c / 15.0f);
        effect.applyEditorValue(ParameterId::channelProgram, 0.0f);
    }
    Chords chords(notesPerChannel);
    effect.consumeEvents(chords.list());
    float value = 0.0f;
    for (auto _ : state) {
        effect.writeParameter(ParameterId::cutoff, value);
        // Each write differs from the one before, cycling from 0 in 0.001 steps and wrapping to 0
        // once the value reaches about 1.
        value = value < 1.0f ? value + 0.001f : 0.0f;
    }
    // Read after the loop, so it reports the voices still sounding once all writes are done.
    state.counters["voices"] = static_cast<double>(effect.voices()->activeVoiceCount());
}
BENCHMARK(parameterWriteToSoundingVoices)->Arg(1)->Arg(4);

void sixteenChannelBlock(benchmark::State& state) {
    const auto frames = static_cast<std::int32_t>(state.range(0));
    Pell effect(&host);
    prepare(effect, frames);
    for (std::int32_t c = 0; c < 16; ++c) {
        effect.applyEditorValue(ParameterId::currentChannel, c / 15.0f);
        // (c % 4) / 3 gives 0, 1/3, 2/3 and 1, so channels cycle over the four output pairs;
        // channel 5 gets 1/3.
        effect.applyEditorValue(ParameterId::channelOutput, (c % 4) / 3.0f);
    }
    // The 64 note-ons are taken once before timing; every timed block renders those held voices.
    Chords chords(4);
    effect.consumeEvents(chords.list());
    Outputs outputs(frames);
    for (auto _ : state) {
        effect.renderReplacing(nullptr, outputs.pointers.data(), frames);
        benchmark::DoNotOptimize(outputs.buffers[0].data());
    }
    // Items are frames per block, so the rate reads as sample frames per second.
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(sixteenChannelBlock)->Arg(64)->Arg(512);

} // namespace
} // namespace Halvern
