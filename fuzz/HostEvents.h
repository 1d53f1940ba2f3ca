// The event list of request 25 as a host lays it out: a count, a reserved word and one pointer
// per event, with room for any number of events.
#pragma once

#include "protocol/KytProtocol.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

class HostEvents {
public:
    void clear() { events_.clear(); }
    void add(const MidiEvent& event) { events_.push_back(event); }
    [[nodiscard]] bool empty() const { return events_.empty(); }

    // Valid until the next add or clear.
    [[nodiscard]] EventList* list() {
        static_assert(offsetof(EventList, events) == 2 * sizeof(std::intptr_t));
        words_.assign(2 + events_.size(), 0);
        auto* list = reinterpret_cast<EventList*>(words_.data());
        list->count = static_cast<std::int32_t>(events_.size());
        auto** slots = reinterpret_cast<KytEvent**>(words_.data() + 2);
        for (std::size_t i = 0; i < events_.size(); ++i)
            slots[i] = reinterpret_cast<KytEvent*>(&events_[i]);
        return list;
    }

private:
    std::vector<MidiEvent> events_;
    std::vector<std::intptr_t> words_;
};

} // namespace fuzz
