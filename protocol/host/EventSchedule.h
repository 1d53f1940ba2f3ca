// A song's channel events stamped with the sample frame they sound at.
#pragma once

#include "protocol/host/BlockEvents.h"
#include "protocol/host/MidiFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kyt {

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

} // namespace kyt
