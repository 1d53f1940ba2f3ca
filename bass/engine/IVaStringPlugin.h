// What the bass's string voices and their allocator ask of the plug-in that owns them.
#pragma once

#include <cstdint>

class IVaStringPlugin {
public:
    // Hertz, as the host last set it.
    [[nodiscard]] virtual float currentSampleRate() noexcept = 0;
    // A parameter (BassParameterNumber) of the current program, 0..1; other numbers read 0.
    [[nodiscard]] virtual float programValue(std::int32_t number) const noexcept = 0;
    // The excitation waveform (kExcitationLength samples) for the Shape last written. Audio
    // thread only: it may render the waveform first.
    [[nodiscard]] virtual const float* excitationForNoteStart() noexcept = 0;
    // A parameter write as the host makes it; the parameter table's MIDI controllers write so.
    virtual void writeParameter(std::int32_t index, float value) noexcept = 0;

protected:
    ~IVaStringPlugin() = default;
};
