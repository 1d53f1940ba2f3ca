// Ostrel's effect class: what the host learns about the bass (identity, names, capabilities,
// outputs).
#pragma once

#include "AudioEffectX.h"

#include <cstdint>

class VaString : public AudioEffectX {
public:
    // Handed to the host through assignUniqueId in the constructor.
    static constexpr std::int32_t kUniqueId = 0x61566153; // 'aVaS'
    // A stereo pair: describeOutput accepts indices 0 and 1, and renderReplacing clears this many
    // channels.
    static constexpr std::int32_t kOutputCount = 2;

    // Declares no inputs, an instrument, replacing rendering, 16 programs and 6 parameters.
    explicit VaString(HostCallback hostCallback) noexcept;

    void renderReplacing(float** inputs, float** outputs, std::int32_t frames) noexcept override;
    bool describeOutput(std::int32_t index, PinInfo* info) noexcept override;
    bool copyEffectName(char* name) noexcept override;
    bool copyMakerName(char* name) noexcept override;
    bool copyProductName(char* name) noexcept override;
    std::int32_t makerVersion() noexcept override;
    std::int32_t supportsCapability(const char* capability) noexcept override;
};
