// Standard MIDI Files of any content through kyt's reader, then scheduled and walked in render
// calls of at most 64 frames as kyt render delivers them: a file the reader accepts yields a
// well-ordered song, and every scheduled event reaches the plug-in at the start of a call that
// begins on its frame.
#include "fuzz/FuzzCheck.h"
#include "protocol/host/EventSchedule.h"
#include "protocol/host/MidiFile.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kSampleRate = 48000;
constexpr std::uint32_t kBlock = 64;

void expectWellFormed(const midifile::Song& song) {
    using fuzz::expect;
    expect(std::is_sorted(song.events.begin(), song.events.end(),
                          [](const auto& a, const auto& b) { return a.tick < b.tick; }),
           "events are in time order");
    expect(!song.tempos.empty() && song.tempos.front().tick == 0, "the tempo map starts at tick 0");
    expect(std::is_sorted(song.tempos.begin(), song.tempos.end(),
                          [](const auto& a, const auto& b) { return a.tick < b.tick; }),
           "tempo changes are in time order");
    for (const midifile::ChannelEvent& e : song.events) {
        expect(e.bytes[0] >= 0x80 && e.bytes[0] <= 0xEF, "a channel event has a channel status");
        expect(e.size == 2 || e.size == 3, "a channel event has one or two data bytes");
        expect(e.bytes[1] < 0x80 && e.bytes[2] < 0x80, "data bytes are below 0x80");
    }
}

void walkSchedule(const midifile::Song& song) {
    using fuzz::expect;
    const kyt::EventSchedule schedule(song, kSampleRate);
    const auto events = schedule.events();
    expect(std::is_sorted(events.begin(), events.end(),
                          [](const auto& a, const auto& b) { return a.frame < b.frame; }),
           "scheduled events are in frame order");
    const std::size_t capacity = schedule.maxEventsPerBlock(1);
    kyt::BlockEvents blockEvents(capacity);
    std::size_t next = 0;
    // Only the calls that hold events: a long silent song would take too long call by call.
    for (std::uint64_t start = 0; next < events.size();) {
        const std::size_t first = next;
        const std::uint32_t frames = kyt::callLength(events, next, start, kBlock);
        expect(frames >= 1 && frames <= kBlock, "a call renders 1 to the block size of frames");
        const EventList& list = blockEvents.fill(events, next, start, frames);
        expect(static_cast<std::size_t>(list.count) == next - first &&
                   static_cast<std::size_t>(list.count) <= std::max<std::size_t>(capacity, 1),
               "a call carries no more events than the list holds");
        for (std::size_t i = 0; i < next - first; ++i)
            expect(blockEvents.event(i).deltaFrames == 0 && events[first + i].frame == start,
                   "an event starts the call on its exact frame");
        expect(next == events.size() || events[next].frame >= start + frames,
               "no event is left inside a call");
        if (next < events.size())
            start = std::max(start + frames, events[next].frame);
    }
    expect(schedule.endFrame() >= (events.empty() ? 0 : events.back().frame),
           "the song ends after its last event");
}

} // namespace

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    const midifile::ReadResult result = midifile::readMidi(input);
    if (!result) {
        expect(!result.error.message().empty(), "a refused file says why");
        return;
    }
    expectWellFormed(*result.song);
    walkSchedule(*result.song);
}
