// The smallest effect there is: every operation keeps its base behaviour.
#pragma once

#include "protocol/AudioEffectX.h"

class BareEffect : public AudioEffectX {
public:
    explicit BareEffect(HostCallback callback = nullptr, std::int32_t programs = 4,
                        std::int32_t parameters = 10)
        : AudioEffectX(callback, programs, parameters) {}

    void renderReplacing(float**, float**, std::int32_t) noexcept override {}

    using AudioEffect::setFlag;
};
