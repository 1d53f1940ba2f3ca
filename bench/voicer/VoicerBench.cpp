// What the allocator itself costs per block: event intake and the render pass over voices that
// do almost nothing, so the lists, offsets and calls are what is measured.
#include "voicer/Voicer.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

// Every Engine owns this many voices, whatever limit it is given.
constexpr std::int32_t kVoices = 128;

class ConstantVoice : public Voice {
public:
    // Adds into the outputs rather than overwriting them; each gain is converted to float once per
    // block.
    void render(float**, float** outputs, std::int32_t frames, std::int32_t) override {
        const auto left = static_cast<float>(gainLeft);
        const auto right = static_cast<float>(gainRight);
        for (std::int32_t i = 0; i < frames; ++i) {
            outputs[0][i] += left;
            outputs[1][i] += right;
        }
    }
    // Both return true on every call.
    bool releaseNote(double) override { return true; }
    bool beginSteal() override { return true; }
};

struct Engine {
    // The record's two outputs are set before the Voicer is built from it; the limit is applied
    // after all 128 voices are added (renderPass passes 0, eventIntake 32).
    explicit Engine(std::int32_t limit) {
        record.outputCount = 2;
        voicer = std::make_unique<Voicer>(record, 0);
        for (std::int32_t i = 0; i < kVoices; ++i) {
            voicer->addVoice(std::make_unique<ConstantVoice>());
        }
        voicer->setVoiceLimit(limit);
    }
    EffectRecord record{};
    std::unique_ptr<Voicer> voicer;
};

// An event list as a host lays it out.
class Events {
public:
    // Callers must stay within kCapacity (64) adds; eventIntake makes 32 per list.
    void add(std::uint8_t status, std::uint8_t key, std::uint8_t velocity, std::int32_t delta) {
        MidiEvent& event = events_[count_++];
        event.type = kEventTypeMidi;
        event.deltaFrames = delta;
        event.midiData[0] = status;
        event.midiData[1] = key;
        event.midiData[2] = velocity;
    }
    // Rebuilds the header in storage_ on each call; the returned list points into this object and
    // is valid while it lives.
    const EventList* list() {
        auto* list = new (storage_.data()) EventList{};
        list->count = count_;
        KytEvent** slots = list->events;
        for (std::int32_t i = 0; i < count_; ++i) {
            slots[i] = reinterpret_cast<KytEvent*>(&events_[i]);
        }
        return list;
    }

private:
    static constexpr std::int32_t kCapacity = 64;
    std::array<MidiEvent, kCapacity> events_{};
    std::int32_t count_ = 0;
    // Room for the header plus one pointer per possible event, aligned as an EventList.
    alignas(EventList)
        std::array<std::byte, sizeof(EventList) + kCapacity * sizeof(KytEvent*)> storage_{};
};

// Sounding voices rendered in blocks of the given size.
void renderPass(benchmark::State& state) {
    const auto frames = static_cast<std::int32_t>(state.range(0));
    // range(0) is the block's frame count, range(1) how many voices are sounding.
    const auto sounding = static_cast<std::int32_t>(state.range(1));
    Engine engine(0);
    std::vector<float> left(static_cast<std::size_t>(frames));
    std::vector<float> right(static_cast<std::size_t>(frames));
    float* outputs[] = {left.data(), right.data()};
    for (std::int32_t i = 0; i < sounding; ++i) {
        // Notes are spread across channels first; the key rises by one each time the channels
        // wrap, so i = kMidiChannels + 1 gives channel 1, key 21.
        engine.voicer->noteOn(i % kMidiChannels, 20 + i / kMidiChannels, 100, 0);
    }
    for (auto _ : state) {
        engine.voicer->renderVoicesReplacing(nullptr, outputs, frames);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(renderPass)->Args({64, 8})->Args({256, 64})->Args({1024, 64});

// A chord of 32 notes struck and released every block, with stealing against a limit of 32.
void eventIntake(benchmark::State& state) {
    Engine engine(32);
    Events strike;
    Events lift;
    for (std::uint8_t i = 0; i < 32; ++i) {
        // Channels 0–3 in turn, keys 40–71; each note-off lands 2 frames after its note-on, so i =
        // 5 is channel 1, key 45, on at frame 20 and off at 22.
        strike.add(static_cast<std::uint8_t>(0x90 | (i % 4)), static_cast<std::uint8_t>(40 + i),
                   100, i * 4);
        lift.add(static_cast<std::uint8_t>(0x80 | (i % 4)), static_cast<std::uint8_t>(40 + i), 0,
                 i * 4 + 2);
    }
    // Both lists are built once; strike and lift outlive the loop, so their pointers stay valid.
    const EventList* strikeList = strike.list();
    const EventList* liftList = lift.list();
    for (auto _ : state) {
        engine.voicer->handleEvents(strikeList);
        engine.voicer->handleEvents(liftList);
    }
    // 32 note-ons plus 32 note-offs per iteration.
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(eventIntake);

} // namespace
