// Events stamped with the sample frame they sound at, how a host splits its render calls at
// them, and the event list that carries one call's share to the plug-in (request 25). Shared by
// kyt and the LV2 adapter, so both deliver events the same way.
#pragma once

#include "protocol/KytProtocol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace kyt {

struct ScheduledEvent {
    std::uint64_t frame;
    std::uint8_t bytes[3];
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

// As most hosts do, a MIDI program change also selects the plug-in's program when it offers a
// bank of them (programCount > 1); the event itself still reaches the plug-in. Calls
// select(program) for each program change among the first count events of the list.
template <class Select>
void followProgramChanges(const BlockEvents& block, std::int32_t count, Select&& select) {
    constexpr std::uint8_t kProgramChange = 0xC0;
    for (std::int32_t i = 0; i < count; ++i) {
        const MidiEvent& event = block.event(static_cast<std::size_t>(i));
        if ((event.midiData[0] & 0xF0) == kProgramChange)
            select(static_cast<std::int32_t>(event.midiData[1]));
    }
}

} // namespace kyt
