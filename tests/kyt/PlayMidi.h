// A period's MIDI for kyt play's engine, held in memory as a server would hand it over.
#pragma once

#include "tools/kyt/PlayEngine.h"

#include <cstdint>
#include <vector>

namespace kyttest {

class PeriodEvents final : public kyt::PeriodMidi {
public:
    struct Event {
        std::uint32_t frame;
        std::vector<std::uint8_t> bytes;
    };

    void add(std::uint32_t frame, std::vector<std::uint8_t> bytes) {
        events_.push_back({frame, std::move(bytes)});
    }
    void clear() { events_.clear(); }

    std::size_t count() const noexcept override { return events_.size(); }
    kyt::IncomingMidi event(std::size_t i) const noexcept override {
        return {events_[i].frame, events_[i].bytes.size(), events_[i].bytes.data()};
    }

private:
    std::vector<Event> events_;
};

} // namespace kyttest
