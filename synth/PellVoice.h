// Tarsk's voice as the engine drives it: one note through its channel's two envelopes, tuned by
// the program's tune and bend range, panned and added into its channel's output pair. It sounds
// a sine at the note's pitch, shaped by the amplifier envelope and the velocity.
#pragma once

#include "ADSRProcessor.h"
#include "ProgramVoice.h"

#include <cstdint>
#include <memory>

namespace Halvern {

class PellVoice final : public ProgramVoice {
public:
    explicit PellVoice(PellVoices& owner) noexcept;

    // The engine's voice factory.
    [[nodiscard]] static std::unique_ptr<ProgramVoice> make(PellVoices& owner, std::int32_t index);

    void render(float** inputs, float** outputs, std::int32_t frames, std::int32_t offset) override;
    void startNote(std::int32_t noteKey, double noteVelocity) override;
    [[nodiscard]] bool releaseNote(double x) override;
    [[nodiscard]] bool beginSteal() override;
    void stopVoice() override;
    void setVoiceVolume(double x) override;
    void setVoicePan(double x) override;
    void setVoiceBend(double x) override;

    void pitchUpdate() override;
    void modulationUpdate() override {}
    void fullUpdate(bool reset) override;

private:
    void outputCoefficients();

    ADSRProcessor filterEnvProcessor;
    ADSRProcessor ampEnvProcessor;
    double pitch = 0.0; // octaves above key 0
    double phase = 0.0; // 0..4096
    double increment = 0.0;
    double level = 0.0;
    double outputLeft = 0.0;
    double outputRight = 0.0;
    bool rendered = false;
    bool stealStarted = false;
};

} // namespace Halvern
