// The audio thread of both built plug-ins allocates and frees nothing: every call the process
// makes into the C allocator is counted while the host hands over events (request 25) and while
// the replacing render entry runs, through notes on every channel, controllers, program changes,
// pitch bend, channel pressure and all-notes-off, in blocks of many sizes.
#include "tests/plugins/BlackBoxHost.h"
#include "tests/support/AllocationCounter.h"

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

class RealtimeAllocation : public testing::TestWithParam<Instrument> {
protected:
    Library library{GetParam().path};
};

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
    ASSERT_TRUE(library) << dlerror();
    const PluginMainFunction entry = library.entry();
    ASSERT_NE(entry, nullptr);
    EffectRecord* record = nullptr;
    const Tally opening = counted([&] { record = entry(quietHost); });
    ASSERT_NE(record, nullptr);
    EXPECT_GT(opening.allocations, 0);
    const Tally closing =
        counted([&] { record->dispatchEntry(record, reqClose, 0, 0, nullptr, 0.0f); });
    EXPECT_GT(closing.frees, 0);
}

TEST_P(RealtimeAllocation, TakingEventsAndRenderingAllocateAndFreeNothing) {
    ASSERT_TRUE(library) << dlerror();
    PlayingInstance instance(library.entry(), kRate, kAnnouncedBlock, kBlockSizes[5]);
    ASSERT_TRUE(instance.ready());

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

} // namespace
