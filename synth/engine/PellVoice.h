// Tarsk's voice: three wavetable oscillators and noise, mixed, low-pass filtered, shaped by its
// channel's filter and amplifier envelopes and added into the channel's output pair. Settings
// from the note's program record become coefficients in the three updates; the render loops
// read only those.
#pragma once

#include "synth/dsp/ADSRProcessor.h"
#include "synth/dsp/FourLanes.h"
#include "synth/dsp/PellVoiceFrames.h"
#include "synth/dsp/VoiceFilter.h"
#include "synth/engine/ProgramVoice.h"

#include <cstdint>
#include <memory>

namespace Halvern {

class PellVoice final : public ProgramVoice {
public:
    explicit PellVoice(PellVoices& owner) noexcept;

    // The engine's voice factory.
    [[nodiscard]] static std::unique_ptr<ProgramVoice> make(PellVoices& owner, std::int32_t index);

    // inputs are not used; offset places the frames on the engine's control grid. A note that
    // ends on a grid point renders no frames after it.
    void render(float** inputs, float** outputs, std::int32_t frames, std::int32_t offset) override;
    // The render with a chosen four-lane arithmetic for the grouped 4-pole path (PlainLanes or
    // NativeLanes), so the portable form can be checked on a processor that has the other.
    template <class Lanes>
    void renderBlock(float** outputs, std::int32_t frames, std::int32_t offset = 0);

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
    [[nodiscard]] bool mayEnd() const override;

private:
    // The control-rate work at a grid point (or a note's first frame) for the frames up to the
    // next one: glide, tables and the cross-fade to them.
    void beginStep(std::int32_t frames);
    // Moves the pitch by one step's glide and sets the increment ramps that get there.
    void glideStep(std::int32_t frames);
    // Sets each oscillator's table for a step of frames and the one it fades from (the last
    // step's, or the same one where snap); answers whether any table changes.
    [[nodiscard]] bool chooseTables(SoundSources& s, std::int32_t frames, bool glideRamps,
                                    bool snap) const;
    // A choice of tables now would keep them: no fade runs, no pitch modulation, and every
    // oscillator plays the table for its own pitch, which has not moved since the last choice.
    [[nodiscard]] bool tablesSettled() const;
    // Bend, wheel and program edits have the tables chosen again at the next grid point, unless
    // a fade is under way.
    void chooseTablesSoon();
    // Frames of one run through the frame loops: the rest of the current step and, where the
    // grid points after it would change nothing, the steps that follow, up to frames.
    [[nodiscard]] std::int32_t quietRun(std::int32_t frames) const;
    template <class Lanes> void renderRun(float* left, float* right, std::int32_t frames);
    // The grid's bookkeeping for a run of frames just rendered.
    void passGridPoints(std::int32_t frames);
    void outputCoefficients();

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
    std::int32_t stepLeft = 0;        // frames to the next grid point; 0 before the note's first
    std::int32_t choiceStepsLeft = 0; // steps after the current one before tables are chosen
    std::int32_t osc3Lag = 0;         // frames oscillator 3's phase has still to move while silent
    bool gliding = false;
    bool glidingStep = false; // the current step ramps its increments
    bool fadingStep = false;  // the current step fades from the last step's tables
    bool silentOsc3 = false;  // the last run left oscillator 3's phase to the grid points
    bool fourPole = false;
    bool rendered = false; // a frame has been rendered since the note started
    bool stealStarted = false;
};

} // namespace Halvern
