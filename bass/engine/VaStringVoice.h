// One plucked string: a loop of two delay lines with a sign flip at each end and a one-pole
// low-pass as its only loss, tuned to a fraction of a sample by a first-order allpass, heard at
// one point of the loop (the pickup). A note start fills both lines with a pluck shaped by the
// bass's excitation waveform; the loop then rings freely until note-off, when a heavier low-pass
// and a linear fade end the note.
#pragma once

#include "bass/engine/IVaStringPlugin.h"
#include "voicer/Voice.h"

#include <array>
#include <cstdint>

class VaStringVoice : public Voice {
public:
    static constexpr std::int32_t kLineCapacity = 9601;
    static constexpr std::int32_t kMaxLineLength = 9599;
    // Notes above this key sound in the octave below 60.
    static constexpr std::int32_t kHighestKey = 59;
    // The shortest fade after note-off, in samples.
    static constexpr std::int32_t kMinimumFade = 256;
    // A note fades in over this time, so it does not step from silence to the string's
    // displacement in one sample.
    static constexpr double kOnsetSeconds = 0.001;
    // A stolen string fades out over this time instead of stopping in one sample.
    static constexpr double kStealFadeSeconds = 0.005;

    // Reads the bass's current program, excitation waveform and sample rate at note start and
    // note-off; bass must outlive the voice.
    explicit VaStringVoice(IVaStringPlugin& bass) noexcept;

    void startNote(std::int32_t noteKey, double noteVelocity) override;
    // Always true: the note fades out by itself and then ends.
    [[nodiscard]] bool releaseNote(double x) override;
    // true: the string fades out within kStealFadeSeconds and then ends; false (free it now)
    // when it has not been heard yet.
    [[nodiscard]] bool beginSteal() override;
    // Adds into outputs[0] (left) and outputs[1] (right).
    void render(float** inputs, float** outputs, std::int32_t frames, std::int32_t offset) override;
    void setVoiceVolume(double x) override;
    void setVoicePan(double x) override;

private:
    enum class Stage { onset, held, released };

    template <Stage stage> void renderLoop(float* left, float* right, std::int32_t frames);
    void fillLines(const float* excitation, std::int32_t peak) noexcept;
    void tuneLoop(double period) noexcept;
    void applyVolumeParameter() noexcept;

    IVaStringPlugin& bass;
    double volumeParameter = 1.0; // the program's Volume taken at note start, linear
    double loopCoefficient = 0.5; // pole of the loop's low-pass, 0..1
    double loopState = 0.0;
    double tuningCoefficient = 0.0; // the tuning allpass's coefficient, about -0.2..1/3
    double tuningState = 0.0;       // the tuning allpass's previous output
    double releaseGain = 1.0;       // 1 down to below 0 after note-off
    double releaseStep = 0.0;       // per sample
    double onsetGain = 1.0;         // 0 up to 1 after note start
    double onsetStep = 1.0;         // per sample
    std::int32_t onsetRemaining = 0;
    std::int32_t lineLength = 1; // N
    std::int32_t pickupOffset = 0;
    std::int32_t lineADelay = 0; // 1..N: how far line A's read position is below its write
    std::int32_t lineAIndex = 0; // write position, moves upwards
    std::int32_t lineBIndex = 0; // read and write position, moves upwards
    std::array<float, kLineCapacity> lineA{};
    std::array<float, kLineCapacity> lineB{};
};
