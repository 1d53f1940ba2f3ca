// Event lists of any content played into an instrument: the input is a sample rate choice, then
// blocks of [event count, frames (2 bytes), events], each event [kind, frame offset (4 bytes,
// any value), status, data 1, data 2]. A kind with bit 0 set gives the event the type kind >> 1
// (MIDI's or another) instead of MIDI's.
#pragma once

#include "fuzz/FuzzInput.h"
#include "fuzz/HostEvents.h"
#include "fuzz/PluginUnderTest.h"

namespace fuzz {

template <class Effect> void fuzzEventLists(std::span<const std::uint8_t> input) {
    constexpr int kMaxBlocks = 48;
    constexpr int kMaxEventsPerBlock = 32;
    FuzzInput in(input);
    PluginUnderTest plugin =
        PluginUnderTest::create<Effect>(sampleRateFrom(in.take<std::uint8_t>()));
    expect(plugin.ready(), "the instrument is created");
    if (!plugin.ready())
        return;
    HostEvents events;
    for (int block = 0; block < kMaxBlocks && !in.empty(); ++block) {
        const int count = in.take<std::uint8_t>() % (kMaxEventsPerBlock + 1);
        const std::int32_t frames = 1 + in.take<std::uint16_t>() % PluginUnderTest::kMaxBlock;
        events.clear();
        for (int i = 0; i < count; ++i) {
            const auto kind = in.take<std::uint8_t>();
            const auto delta = in.take<std::int32_t>();
            const auto status = in.take<std::uint8_t>();
            const auto data1 = in.take<std::uint8_t>();
            MidiEvent event = midiEvent(status, data1, in.take<std::uint8_t>(), delta);
            if (kind & 1)
                event.type = kind >> 1;
            events.add(event);
        }
        if (!events.empty())
            plugin.dispatch(reqEvents, 0, 0, events.list());
        plugin.render(frames);
    }
    // Long enough for releases and steals to run their course.
    for (int tail = 0; tail < 4; ++tail)
        plugin.render(PluginUnderTest::kMaxBlock);
}

} // namespace fuzz
