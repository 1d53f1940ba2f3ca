// Tarsk's effect class: what the host learns about the synthesizer (identity, names,
// capabilities, outputs) and its single host program.
#pragma once

#include "AudioEffectX.h"

#include <cstdint>

namespace Halvern {

class Pell : public AudioEffectX {
public:
    static constexpr std::int32_t kUniqueId = 0x50656C6C; // 'Pell'
    static constexpr std::int32_t kOutputCount = 8;       // four stereo pairs

    // Counts, flags and identifier are declared only for a host that gave a callback.
    explicit Pell(HostCallback hostCallback) noexcept;

    void renderReplacing(float** inputs, float** outputs, std::int32_t frames) noexcept override;
    void renameCurrentProgram(const char* name) noexcept override;
    void copyCurrentProgramName(char* name) noexcept override;
    bool describeOutput(std::int32_t index, PinInfo* info) noexcept override;
    bool copyEffectName(char* name) noexcept override;
    bool copyMakerName(char* name) noexcept override;
    bool copyProductName(char* name) noexcept override;
    std::int32_t makerVersion() noexcept override;
    std::int32_t supportsCapability(const char* capability) noexcept override;

private:
    // The host's one program stands for the whole 16-part setup; only its name is kept here.
    char programName[kProgramNameSize];
};

} // namespace Halvern
