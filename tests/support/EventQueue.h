// MIDI events for one request 25, listed by the hosting library's event list: added one by one
// with their frame offsets, filled into the list without allocating, so tests may count or time
// everything the plug-in does.
#pragma once

#include "protocol/host/BlockEvents.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

class EventQueue {
public:
    static constexpr std::size_t kCapacity = 512;

    // An event beyond the capacity is dropped and marks the queue as overflowed.
    void add(std::uint8_t status, std::uint8_t first, std::uint8_t second, std::int32_t delta = 0) {
        if (count_ == kCapacity) {
            overflowed_ = true;
            return;
        }
        events_[count_++] = {static_cast<std::uint64_t>(delta), {status, first, second}};
    }
    void clear() {
        count_ = 0;
        overflowed_ = false;
    }
    [[nodiscard]] std::size_t size() const { return count_; }
    // The event's bytes, and its frame offset in the call as its frame.
    [[nodiscard]] const kyt::ScheduledEvent& event(std::size_t i) const { return events_[i]; }
    [[nodiscard]] bool overflowed() const { return overflowed_; }
    [[nodiscard]] EventList& list() {
        std::size_t next = 0;
        return block_.fill(std::span(events_.data(), count_), next, 0,
                           std::numeric_limits<std::uint32_t>::max());
    }

private:
    std::array<kyt::ScheduledEvent, kCapacity> events_{};
    std::size_t count_ = 0;
    bool overflowed_ = false;
    kyt::BlockEvents block_{kCapacity};
};
