// Tarsk's voice: three wavetable oscillators and noise, mixed, low-pass filtered, shaped by its
// channel's filter and amplifier envelopes and added into the channel's output pair. Settings
// from the note's program record become coefficients in the three updates; the render loops
// read only those.
#pragma once

#include "synth/dsp/ADSRProcessor.h"
#include "synth/dsp/FourLanes.h"
#include "synth/dsp/PellVoiceFrames.h"
#include "synth/engine/ProgramVoice.h"
#include "synth/dsp/VoiceFilter.h"

#include <cstdint>
#include <memory>

namespace Halvern {

class PellVoice final : public ProgramVoice {
public:
    explicit PellVoice(PellVoices& owner) noexcept;

    // The engine's voice factory.
    [[nodiscard]] static std::unique_ptr<ProgramVoice> make(PellVoices& owner, std::int32_t index);

    // inputs and offset are not used; frames beyond the envelopes' block size are not rendered.
    void render(float** inputs, float** outputs, std::int32_t frames, std::int32_t offset) override;
    // The render with a chosen four-lane arithmetic for the grouped 4-pole path (PlainLanes or
    // NativeLanes), so the portable form can be checked on a processor that has the other.
    template <class Lanes> void renderBlock(float** outputs, std::int32_t frames);

    void startNote(std::int32_t noteKey, double noteVelocity) override;
    [[nodiscard]] bool releaseNote(double x) override;
    [[nodiscard]] bool beginSteal() override;
    void stopVoice() override;
    void setVoiceVolume(double x) override;
    void setVoicePan(double x) override;
    void setVoiceBend(double x) override;
    void setVoiceModulation(double x) override;

    void pitchUpdate() override;
    void modulationUpdate() override;
    void fullUpdate(bool reset) override;

private:
    // Moves the pitch by one block's glide and sets the increment ramps that get there.
    void glideBlock(std::int32_t frames);
    // Sets each oscillator's table for a block of frames and the one it fades from (the last
    // block's, or the same one where snap); answers whether any table changes.
    [[nodiscard]] bool chooseTables(std::int32_t frames, bool glideRamps, bool snap);
    void outputCoefficients();
    // The longest block both envelopes' buffers can hold.
    [[nodiscard]] std::int32_t blockLimit() const;

    double glideTarget = 0.0; // pitch the glide moves toward
    double glideRate = 0.0;   // signed pitch change per frame
    double cutoffCoef = 0.0;  // key tracking and velocity included
    double outputLeft = 0.0;  // -gainLeft * compensation
    double outputRight = 0.0;
    double filterModDepth = 0.0; // 0.5 with filter modulation on, else 0
    double pitch = 0.0;          // octaves above key 0
    SoundSources sources;
    VoiceFilter filter;
    ADSRProcessor filterEnvProcessor;
    ADSRProcessor ampEnvProcessor;
    bool gliding = false;
    bool fourPole = false;
    bool rendered = false; // a block has been rendered since the note started
    bool stealStarted = false;
};

} // namespace Halvern
