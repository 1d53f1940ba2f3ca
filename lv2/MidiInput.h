// The channel messages of a MIDI input's atom sequence, read in order a batch at a time and
// stamped with their frame in the run. The sequence is read defensively: an event whose header or
// body runs past the sequence ends it, and times out of order or outside the run are moved to
// the nearest frame that keeps the order.
#pragma once

#include "protocol/host/BlockEvents.h"

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace KytLv2 {

class MidiInput {
public:
    MidiInput(LV2_URID sequenceType, LV2_URID midiEventType)
        : sequenceType_(sequenceType), midiEventType_(midiEventType) {}

    // Starts reading a sequence (null reads as empty) for a run of frames.
    void begin(const LV2_Atom_Sequence* sequence, std::uint32_t frames) noexcept;
    // Reads up to out.size() channel messages (note on and off, key and channel pressure,
    // controllers, program changes, pitch bend); other events are passed over. Answers the count.
    [[nodiscard]] std::size_t read(std::span<kyt::ScheduledEvent> out) noexcept;
    // Whether the sequence holds nothing more to read.
    [[nodiscard]] bool done() const noexcept { return at_ == end_; }

private:
    LV2_URID sequenceType_;
    LV2_URID midiEventType_;
    const std::uint8_t* at_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    std::uint64_t lastFrame_ = 0;
    std::uint64_t finalFrame_ = 0;
};

} // namespace KytLv2
