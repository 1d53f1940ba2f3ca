// A host for tests: records every request an effect sends and answers a set value. The effect
// finds it through the record's hostData, as real hosts keep their own per-instance data.
#pragma once

#include "protocol/KytProtocol.h"

#include <cstdint>
#include <ostream>
#include <vector>

struct SentRequest {
    std::int32_t request = 0;
    std::int32_t index = 0;
    std::intptr_t value = 0;
    void* ptr = nullptr;
    float opt = 0.0f;

    bool operator==(const SentRequest&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SentRequest& s) {
    return out << "{request " << s.request << ", index " << s.index << ", value " << s.value
               << ", ptr " << s.ptr << ", opt " << s.opt << "}";
}

struct FakeHost {
    std::vector<SentRequest> sent;
    std::intptr_t answer = 0;

    static std::intptr_t callback(EffectRecord* record, std::int32_t request, std::int32_t index,
                                  std::intptr_t value, void* ptr, float opt) {
        auto* host = static_cast<FakeHost*>(record->hostData);
        host->sent.push_back({request, index, value, ptr, opt});
        return host->answer;
    }

    // Becomes the host of effect, which must have been built with FakeHost::callback.
    template <class Effect> void serve(Effect& effect) { effect.effectRecord()->hostData = this; }
};
