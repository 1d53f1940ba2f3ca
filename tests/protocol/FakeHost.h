// A host for the protocol's own tests: records every request an effect sends and answers a set
// value. The hosting library's callback finds it through the record's hostData.
#pragma once

#include "protocol/KytProtocol.h"
#include "protocol/host/CallbackHost.h"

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

class FakeHost : public kyt::CallbackHost {
public:
    std::vector<SentRequest> sent;
    std::intptr_t answer = 0;

    // Becomes the host of effect, which must have been built with FakeHost::callback.
    template <class Effect> void serve(Effect& effect) {
        CallbackHost::serve(*effect.effectRecord());
    }

private:
    std::intptr_t answerRequest(std::int32_t request, std::int32_t index, std::intptr_t value,
                                void* ptr, float opt) noexcept override {
        sent.push_back({request, index, value, ptr, opt});
        return answer;
    }
};
