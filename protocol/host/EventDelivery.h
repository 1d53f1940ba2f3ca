// The events of one render call handed to a plug-in as every kyt command does it: the call's
// share taken from the schedule, program changes followed where the plug-in offers programs, the
// list sent (request 25). `kyt render` and `kyt play` both deliver through it.
#pragma once

#include "protocol/host/BlockEvents.h"
#include "protocol/host/PluginHost.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kyt {

class EventDelivery {
public:
    // capacity: the events one list carries; more in one call wait for the next call.
    EventDelivery(PluginHost& host, std::size_t capacity)
        : host_(host), block_(capacity), selectsPrograms_(host.record().programCount > 1) {}

    // Sends the events from next on that fall into [start, start + frames), and advances next
    // past them. Allocates nothing.
    void deliver(std::span<const ScheduledEvent> events, std::size_t& next, std::uint64_t start,
                 std::uint32_t frames) {
        EventList& list = block_.fill(events, next, start, frames);
        if (selectsPrograms_)
            followProgramChanges(block_, list.count, [this](std::int32_t program) {
                host_.dispatch(reqSelectProgram, 0, program);
            });
        if (list.count > 0)
            host_.dispatch(reqEvents, 0, 0, &list);
    }

private:
    PluginHost& host_;
    BlockEvents block_;
    bool selectsPrograms_;
};

} // namespace kyt
