// What a plug-in's exported entry function does: check the host, create one effect, hand back
// its record.
#pragma once

#include "protocol/KytProtocol.h"

#include <new>

namespace KytPlugin {

// Asks the host's protocol version and creates an Effect(callback) when the host answers
// non-zero. Null for a null callback, a version answer of 0 or a failed construction.
template <class Effect>
[[nodiscard]] EffectRecord* createEffectRecord(HostCallback callback) noexcept {
    if (!callback || callback(nullptr, hostVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    try {
        Effect* effect = new (std::nothrow) Effect(callback);
        return effect ? effect->effectRecord() : nullptr;
    } catch (...) {
        // A constructor that throws leaves no effect behind; the host just gets no instance.
        return nullptr;
    }
}

} // namespace KytPlugin
