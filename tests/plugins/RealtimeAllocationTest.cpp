// The audio thread of both built plug-ins allocates and frees nothing: every call the process
// makes into the C allocator is counted while the host hands over events (request 25) and while
// the replacing render entry runs, through notes on every channel, controllers, program changes,
// pitch bend, channel pressure and all-notes-off, in blocks of many sizes. The same holds for the
// run call of their LV2 binaries, with control ports moving and the events in atom sequences.
#include "protocol/host/CallbackHost.h"
#include "protocol/host/PluginLibrary.h"
#include "protocol/host/SharedLibrary.h"
#include "tests/lv2/InstanceFeatures.h"
#include "tests/lv2/MidiSequence.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/PlayingPlugin.h"

#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using AllocationCounter::Tally;

constexpr float kRate = 48000.0f;
constexpr std::int32_t kAnnouncedBlock = 512;
// Every size up to the announced one, and one the host did not announce.
constexpr std::int32_t kBlockSizes[] = {1, 17, 64, 333, kAnnouncedBlock, 3 * kAnnouncedBlock + 7};

Tally& operator+=(Tally& total, const Tally& more) {
    total.allocations += more.allocations;
    total.frees += more.frees;
    return total;
}

// What one playing round sends, one event list after another: notes on every channel with the
// pedal down; per channel every controller number, a program change, bend, pressure, a note in
// mono mode and a controller reset; then the notes let go, the pedal up and all notes off.
// Filled before counting starts.
std::vector<EventQueue> playingRound(int round) {
    std::vector<EventQueue> lists(18);
    EventQueue& notes = lists.front();
    EventQueue& releases = lists.back();
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        const auto on = static_cast<std::uint8_t>(0x90 | channel);
        const auto control = static_cast<std::uint8_t>(0xB0 | channel);
        const auto key = static_cast<std::uint8_t>(36 + channel * 3 + round);
        notes.add(control, 64, 127);
        for (std::uint8_t k = 0; k < 3; ++k)
            notes.add(on, static_cast<std::uint8_t>(key + k),
                      static_cast<std::uint8_t>(40 + 20 * k), k);

        EventQueue& changes = lists[1 + channel];
        for (std::uint8_t number = 0; number < 120; ++number) {
            if (number != 64)
                changes.add(control, number,
                            static_cast<std::uint8_t>((number * 7 + round * 13) & 0x7F));
        }
        changes.add(static_cast<std::uint8_t>(0xC0 | channel),
                    static_cast<std::uint8_t>((channel * 5 + round * 3) & 0x7F), 0);
        changes.add(static_cast<std::uint8_t>(0xE0 | channel), 0x11,
                    static_cast<std::uint8_t>((round * 40) & 0x7F));
        changes.add(static_cast<std::uint8_t>(0xD0 | channel), 90, 0);
        changes.add(control, 126, 1);
        changes.add(on, 70, 100, 1);
        changes.add(on, 74, 100, 2);
        changes.add(control, 127, 0, 3);
        changes.add(control, 121, 0, 3);

        releases.add(static_cast<std::uint8_t>(0x80 | channel), key, 0, 2);
        releases.add(control, 64, 0, 3);
        releases.add(control, 123, 0, 4);
        releases.add(control, 120, 0, 5);
    }
    return lists;
}

// Counts what one call into the plug-in allocates and frees.
template <typename Call> Tally counted(Call&& call) {
    AllocationCounter::start();
    call();
    return AllocationCounter::finish();
}

struct Instrument {
    const char* name;
    const char* path;
};

void PrintTo(const Instrument& instrument, std::ostream* out) {
    *out << instrument.name;
}

class RealtimeAllocation : public testing::TestWithParam<Instrument> {};

TEST(AllocationCounterSelf, CountsAllocationsAndFreesOnlyWhileCounting) {
    // Called through a volatile pointer, so the compiler cannot drop the pair.
    void* (*volatile allocate)(std::size_t) = std::malloc;
    void (*volatile release)(void*) = std::free;
    const Tally tally = counted([&] { release(allocate(24)); });
    EXPECT_EQ(tally.allocations, 1);
    EXPECT_EQ(tally.frees, 1);
    int* volatile kept = nullptr;
    const Tally fromNew = counted([&] {
        kept = new int[4];
        delete[] kept;
    });
    EXPECT_EQ(fromNew.allocations, 1) << "operator new reaches malloc";
    EXPECT_EQ(fromNew.frees, 1);
    const Tally nothing = counted([] {});
    EXPECT_EQ(nothing.allocations, 0);
    EXPECT_EQ(nothing.frees, 0);
}

// The counter sees allocations made inside a plug-in loaded with dlopen, operator new included:
// creating an instance allocates its effect object and closing it frees it.
TEST_P(RealtimeAllocation, CounterSeesThePluginsOwnAllocations) {
    const kyt::PluginLibrary library(GetParam().path);
    const PluginMainFunction entry = library.entry();
    EffectRecord* record = nullptr;
    const Tally opening = counted([&] { record = entry(&kyt::CallbackHost::callback); });
    ASSERT_NE(record, nullptr);
    EXPECT_GT(opening.allocations, 0);
    const Tally closing =
        counted([&] { record->dispatchEntry(record, reqClose, 0, 0, nullptr, 0.0f); });
    EXPECT_GT(closing.frees, 0);
}

TEST_P(RealtimeAllocation, TakingEventsAndRenderingAllocateAndFreeNothing) {
    PlayingPlugin instance(GetParam().path, {static_cast<std::uint32_t>(kRate), kAnnouncedBlock},
                           kBlockSizes[5]);

    Tally total;
    std::int64_t frames = 0;
    float peak = 0.0f; // the instrument really plays
    std::size_t next = 0;
    auto renderBlocks = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t block = kBlockSizes[next++ % std::size(kBlockSizes)];
            total += counted([&] { instance.render(block); });
            frames += block;
            for (std::int32_t f = 0; f < block; ++f)
                peak = std::max(peak, std::abs(instance.output(0)[f]));
        }
    };
    for (int round = 0; round < 4; ++round) {
        std::vector<EventQueue> lists = playingRound(round);
        for (EventQueue& events : lists) {
            ASSERT_FALSE(events.overflowed());
            total += counted([&] { instance.send(events); });
            renderBlocks(2);
        }
        renderBlocks(std::size(kBlockSizes));
    }
    EXPECT_GT(peak, 0.01f);
    EXPECT_EQ(total.allocations, 0) << "over " << frames << " frames";
    EXPECT_EQ(total.frees, 0) << "over " << frames << " frames";
}

const Instrument kInstruments[] = {{"tarsk", TARSK_PLUGIN}, {"ostrel", OSTREL_PLUGIN}};

INSTANTIATE_TEST_SUITE_P(BothInstruments, RealtimeAllocation, testing::ValuesIn(kInstruments),
                         [](const testing::TestParamInfo<Instrument>& info) {
                             return std::string(info.param.name);
                         });

struct Lv2Instrument {
    const char* name;
    const char* path;
    std::uint32_t outputs;
    std::uint32_t parameters;
};

void PrintTo(const Lv2Instrument& instrument, std::ostream* out) {
    *out << instrument.name;
}

// One instance of an LV2 binary, every port connected, as a host sets it up before playing.
class Lv2Instance {
public:
    Lv2Instance(const kyt::SharedLibrary& library, const Lv2Instrument& instrument)
        : midi_(urids_.map(LV2_ATOM__Sequence), urids_.map(LV2_MIDI__MidiEvent)),
          outputs_(instrument.outputs, std::vector<float>(kBlockSizes[5])),
          controls_(instrument.parameters) {
        const auto descriptorAt =
            reinterpret_cast<LV2_Descriptor_Function>(library.symbol("lv2_descriptor"));
        descriptor_ = descriptorAt ? descriptorAt(0) : nullptr;
        if (descriptor_ == nullptr)
            return;
        const InstanceFeatures features(urids_, kAnnouncedBlock);
        handle_ = descriptor_->instantiate(descriptor_, kRate, "", features.list());
        if (handle_ == nullptr)
            return;
        descriptor_->connect_port(handle_, 0, midi_.sequence());
        for (std::uint32_t o = 0; o < instrument.outputs; ++o)
            descriptor_->connect_port(handle_, 1 + o, outputs_[o].data());
        for (std::uint32_t p = 0; p < instrument.parameters; ++p)
            descriptor_->connect_port(handle_, 1 + instrument.outputs + p, &controls_[p]);
        descriptor_->activate(handle_);
    }
    ~Lv2Instance() {
        if (handle_ == nullptr)
            return;
        descriptor_->deactivate(handle_);
        descriptor_->cleanup(handle_);
    }
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    [[nodiscard]] bool ready() const { return handle_ != nullptr; }
    [[nodiscard]] MidiSequence& midi() { return midi_; }
    [[nodiscard]] std::vector<float>& controls() { return controls_; }
    [[nodiscard]] const float* output(std::size_t index) const { return outputs_[index].data(); }
    void run(std::uint32_t frames) { descriptor_->run(handle_, frames); }

private:
    UridMap urids_;
    MidiSequence midi_;
    std::vector<std::vector<float>> outputs_;
    std::vector<float> controls_;
    const LV2_Descriptor* descriptor_ = nullptr;
    LV2_Handle handle_ = nullptr;
};

class Lv2RealtimeAllocation : public testing::TestWithParam<Lv2Instrument> {
protected:
    kyt::SharedLibrary library{GetParam().path};
};

// The events of a playing round go into atom sequences, each list spread over its block, and
// once all in one run (more than the adapter takes in one batch); before every run some control
// ports move, one of them to a value that is not a number. Runs longer than the announced block
// are split by the adapter.
TEST_P(Lv2RealtimeAllocation, TheAdaptersRunAllocatesAndFreesNothing) {
    Lv2Instance instance(library, GetParam());
    ASSERT_TRUE(instance.ready());

    Tally total;
    float peak = 0.0f;
    std::size_t runs = 0;
    const auto fill = [&](const EventQueue& events, std::uint32_t frames, std::size_t& added) {
        for (std::size_t i = 0; i < events.size(); ++i, ++added) {
            const kyt::ScheduledEvent& e = events.event(i);
            const auto frame = static_cast<std::int64_t>(added * 7 % frames);
            ASSERT_TRUE(instance.midi().add(frame, {e.bytes[0], e.bytes[1], e.bytes[2]}));
        }
    };
    const auto run = [&](std::uint32_t frames) {
        std::vector<float>& controls = instance.controls();
        for (std::size_t j = 0; j < 12; ++j)
            controls[(runs * 37 + j * 53) % controls.size()] =
                j == 0 ? std::nanf("") : static_cast<float>((runs + j) % 11) / 10.0f;
        total += counted([&] { instance.run(frames); });
        for (std::uint32_t f = 0; f < frames; ++f)
            peak = std::max(peak, std::abs(instance.output(0)[f]));
        instance.midi().clear();
        ++runs;
    };
    for (int round = 0; round < 3; ++round) {
        const std::vector<EventQueue> lists = playingRound(round);
        for (const EventQueue& events : lists) {
            const auto frames =
                static_cast<std::uint32_t>(kBlockSizes[runs % std::size(kBlockSizes)]);
            std::size_t added = 0;
            fill(events, frames, added);
            run(frames);
            run(kAnnouncedBlock);
        }
        // Everything at once, ordered by frame: notes first, then each channel's changes.
        std::size_t added = 0;
        for (const EventQueue& events : lists)
            for (std::size_t i = 0; i < events.size(); ++i, ++added) {
                const kyt::ScheduledEvent& e = events.event(i);
                ASSERT_TRUE(instance.midi().add(static_cast<std::int64_t>(added / 8),
                                                {e.bytes[0], e.bytes[1], e.bytes[2]}));
            }
        ASSERT_GT(added, 512u);
        run(static_cast<std::uint32_t>(kBlockSizes[5]));
        for (int i = 0; i < 8; ++i)
            run(kAnnouncedBlock);
    }
    EXPECT_GT(peak, 0.01f);
    EXPECT_EQ(total.allocations, 0) << "over " << runs << " runs";
    EXPECT_EQ(total.frees, 0) << "over " << runs << " runs";
}

const Lv2Instrument kLv2Instruments[] = {{"tarsk", TARSK_LV2, 8, 592},
                                         {"ostrel", OSTREL_LV2, 2, 6}};

INSTANTIATE_TEST_SUITE_P(BothInstruments, Lv2RealtimeAllocation, testing::ValuesIn(kLv2Instruments),
                         [](const testing::TestParamInfo<Lv2Instrument>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
