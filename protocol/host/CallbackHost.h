// The host's end of a plug-in's callback: each request reaches the host object that serves the
// effect, found through the record's hostData as hosts keep their per-instance data, or while
// the effect is being made, through the host making it.
#pragma once

#include "protocol/KytProtocol.h"

#include <cstdint>

namespace kyt {

// The protocol version a host answers (callback request 1).
constexpr std::intptr_t kHostProtocolVersion = 2400;

class CallbackHost {
public:
    // The callback to make effects with. A request no host serves yet hears only the version.
    static std::intptr_t callback(EffectRecord* record, std::int32_t request, std::int32_t index,
                                  std::intptr_t value, void* ptr, float opt) noexcept;

    // Requests from record's effect reach this host from now on.
    void serve(EffectRecord& record) { record.hostData = this; }

protected:
    CallbackHost() = default;
    ~CallbackHost() = default;
    CallbackHost(const CallbackHost&) = delete;
    CallbackHost& operator=(const CallbackHost&) = delete;

    // Calls entry with the callback; this host answers what the effect asks meanwhile.
    [[nodiscard]] EffectRecord* make(PluginMainFunction entry);

    virtual std::intptr_t answerRequest(std::int32_t request, std::int32_t index,
                                        std::intptr_t value, void* ptr, float opt) noexcept = 0;
};

} // namespace kyt
