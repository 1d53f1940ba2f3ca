// A song's channel events stamped with the sample frame they sound at, and the event list
// that carries one block's share of them to the plug-in (request 25).
#pragma once

#include "host/KytProtocol.h"
#include "tools/kyt/MidiFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kyt {

struct ScheduledEvent {
    std::uint64_t frame;
    std::uint8_t bytes[3];
};

class EventSchedule {
public:
    // Notes still held and sustain pedals still down when the song ends are released at its
    // end, as a sequencer does when it stops, so that the tail can die away.
    EventSchedule(const midifile::Song& song, std::uint32_t sampleRate);

    [[nodiscard]] std::span<const ScheduledEvent> events() const { return events_; }
    // The frame at which the song ends (its latest end of track).
    [[nodiscard]] std::uint64_t endFrame() const { return endFrame_; }
    // The largest number of events that fall into one block of this size.
    [[nodiscard]] std::size_t maxEventsPerBlock(std::uint32_t blockSize) const;

private:
    std::vector<ScheduledEvent> events_;
    std::uint64_t endFrame_ = 0;
};

// The frames of the render call that starts at frame start: at most limit, and no further than
// the next event after start. Every event thus begins a call of its own, so what a plug-in does
// at the start of a call (many apply controllers, pitch bend and program changes there) happens
// on the event's own frame whatever the block size.
[[nodiscard]] std::uint32_t callLength(std::span<const ScheduledEvent> events, std::size_t next,
                                       std::uint64_t start, std::uint32_t limit);

// The EventList of request 25 with room for a fixed number of events, allocated once and
// refilled for every block without allocating.
class BlockEvents {
public:
    explicit BlockEvents(std::size_t capacity);
    BlockEvents(const BlockEvents&) = delete;
    BlockEvents& operator=(const BlockEvents&) = delete;

    // Takes the events from `next` on that fall into [blockStart, blockStart + frames), each
    // with deltaFrames = its frame - blockStart, and advances `next` past them. Events beyond
    // the capacity stay for the next call.
    EventList& fill(std::span<const ScheduledEvent> events, std::size_t& next,
                    std::uint64_t blockStart, std::uint32_t frames);

    [[nodiscard]] EventList& list() { return *list_; }
    [[nodiscard]] const MidiEvent& event(std::size_t i) const { return events_[i]; }

private:
    std::size_t capacity_;
    std::unique_ptr<std::intptr_t[]> storage_; // the list header followed by its pointers
    EventList* list_;
    std::unique_ptr<MidiEvent[]> events_;
};

} // namespace kyt
