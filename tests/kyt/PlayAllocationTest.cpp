// kyt play's process callback allocates and frees nothing: every call into the C allocator is
// counted while the engine hands both instruments a period's MIDI and renders, through notes on
// every channel, controllers, program changes, bend, pressure, periods bringing more events than
// the engine holds at once, and the all-notes-off that ends play.
#include "protocol/host/PluginHost.h"
#include "tests/kyt/PlayMidi.h"
#include "tests/support/AllocationCounter.h"
#include "tools/kyt/PlayEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using AllocationCounter::Tally;
using kyttest::PeriodEvents;

constexpr std::uint32_t kRate = 48000;
constexpr std::uint32_t kPeriod = 256;
// Small, so that some periods bring more than the engine holds at once.
constexpr std::size_t kCapacity = 64;

// The periods of one playing round, filled before counting starts.
std::vector<PeriodEvents> playingRound(int round) {
    std::vector<PeriodEvents> periods(20);
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        const auto on = static_cast<std::uint8_t>(0x90 | channel);
        const auto control = static_cast<std::uint8_t>(0xB0 | channel);
        const auto key = static_cast<std::uint8_t>(36 + channel * 3 + round);
        periods[0].add(channel * 7u, {control, 64, 127});
        for (std::uint8_t k = 0; k < 3; ++k)
            periods[0].add(channel * 7u + k, {on, static_cast<std::uint8_t>(key + k),
                                              static_cast<std::uint8_t>(40 + 20 * k)});
        PeriodEvents& changes = periods[static_cast<std::size_t>(1 + channel)];
        for (std::uint8_t number = 0; number < 120; ++number)
            if (number != 64)
                changes.add(number * 2u, {control, number,
                                          static_cast<std::uint8_t>((number * 7 + round) & 0x7F)});
        changes.add(250, {static_cast<std::uint8_t>(0xC0 | channel),
                          static_cast<std::uint8_t>((channel * 5 + round * 3) & 0x7F)});
        changes.add(251, {static_cast<std::uint8_t>(0xE0 | channel), 0x11,
                          static_cast<std::uint8_t>((round * 40) & 0x7F)});
        changes.add(252, {static_cast<std::uint8_t>(0xD0 | channel), 90});
        changes.add(253, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
        periods[19].add(channel, {static_cast<std::uint8_t>(0x80 | channel), key, 0});
        periods[19].add(100, {control, 64, 0});
    }
    return periods;
}

class PlayAllocation : public testing::TestWithParam<const char*> {};

TEST_P(PlayAllocation, TheProcessCallbackAllocatesAndFreesNothing) {
    kyt::PluginHost host(GetParam(), {kRate, kPeriod});
    host.open();
    const auto outputs = static_cast<std::size_t>(host.record().outputCount);
    std::vector<std::vector<float>> buffers(outputs, std::vector<float>(kPeriod * 4));
    std::vector<float*> pointers;
    for (auto& buffer : buffers)
        pointers.push_back(buffer.data());
    kyt::PlayEngine engine(host, kPeriod, kCapacity);
    engine.start();

    Tally total;
    float peak = 0.0f;
    const auto process = [&](const PeriodEvents& midi, std::uint32_t frames) {
        AllocationCounter::start();
        engine.process(frames, midi, pointers.data());
        const Tally tally = AllocationCounter::finish();
        total.allocations += tally.allocations;
        total.frees += tally.frees;
        for (std::uint32_t f = 0; f < frames; ++f)
            peak = std::max(peak, std::fabs(buffers[0][f]));
    };
    const PeriodEvents quiet;
    for (int round = 0; round < 3; ++round) {
        // A server may change its period between rounds; that happens outside process.
        const std::uint32_t frames = round == 1 ? kPeriod * 4 : kPeriod;
        engine.changeMaxFrames(frames);
        for (const PeriodEvents& period : playingRound(round)) {
            process(period, frames);
            process(quiet, frames);
        }
    }
    engine.releaseAllNotes();
    process(quiet, kPeriod);
    EXPECT_TRUE(engine.notesReleased());
    EXPECT_GT(peak, 0.01f) << "the instrument really plays";
    EXPECT_EQ(total.allocations, 0);
    EXPECT_EQ(total.frees, 0);
}

INSTANTIATE_TEST_SUITE_P(BothInstruments, PlayAllocation,
                         testing::Values(TARSK_PLUGIN, OSTREL_PLUGIN),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "tarsk" : "ostrel");
                         });

} // namespace
