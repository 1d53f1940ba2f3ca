// How a host splits its render calls at events, and the event list of one call.
#include "protocol/host/BlockEvents.h"

#include <algorithm>
#include <iterator>

namespace kyt {

// Example: with events at frames 10 and 40, next = 0, start = 10 and limit = 64, the event at 10
// is skipped as not after start and 40 − 10 = 30 is returned; with start = 40, both are skipped
// and 64 is returned.
std::uint32_t callLength(std::span<const ScheduledEvent> events, std::size_t next,
                         std::uint64_t start, std::uint32_t limit) {
    while (next < events.size() && events[next].frame <= start)
        ++next;
    // The subtraction stays in 64 bits, so a distant event compares against limit without wrapping
    // into 32 bits.
    if (next == events.size() || events[next].frame - start >= limit)
        return limit;
    return static_cast<std::uint32_t>(events[next].frame - start);
}

// Capacity is raised to at least 1, and the pointer area to at least 2 slots, so the two events
// slots EventList declares lie inside the allocation; the () zero-fills the header.
BlockEvents::BlockEvents(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)),
      storage_(new std::intptr_t[2 + std::max<std::size_t>(capacity_, 2)]()),
      list_(reinterpret_cast<EventList*>(storage_.get())), events_(new MidiEvent[capacity_]()) {
    static_assert(offsetof(EventList, events) == 2 * sizeof(std::intptr_t));
    KytEvent** slots = reinterpret_cast<KytEvent**>(storage_.get() + 2);
    for (std::size_t i = 0; i < capacity_; ++i) {
        events_[i].type = kEventTypeMidi;
        events_[i].byteSize = sizeof(MidiEvent);
        // Slots are wired once; fill rewrites only deltaFrames and midiData, which is why it never
        // allocates.
        slots[i] = reinterpret_cast<KytEvent*>(&events_[i]);
    }
}

EventList& BlockEvents::fill(std::span<const ScheduledEvent> events, std::size_t& next,
                             std::uint64_t blockStart, std::uint32_t frames) {
    const std::uint64_t blockEnd = blockStart + frames;
    std::size_t count = 0;
    // Stops at the exclusive blockEnd or at capacity, leaving next on the first event not taken.
    while (next < events.size() && events[next].frame < blockEnd && count < capacity_) {
        const ScheduledEvent& e = events[next++];
        MidiEvent& out = events_[count++];
        // An event the caller skipped past still goes out, at the block's first frame.
        out.deltaFrames =
            static_cast<std::int32_t>(e.frame > blockStart ? e.frame - blockStart : 0);
        std::copy(std::begin(e.bytes), std::end(e.bytes), out.midiData);
    }
    list_->count = static_cast<std::int32_t>(count);
    return *list_;
}

} // namespace kyt
