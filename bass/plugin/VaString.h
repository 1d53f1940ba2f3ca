// Ostrel's effect class: the sixteen programs and their six parameters, the excitation
// waveform every string is plucked with, and the string voices behind MIDI and rendering.
#pragma once

#include "bass/engine/BassFactoryPrograms.h"
#include "bass/engine/BassProgram.h"
#include "bass/engine/IVaStringPlugin.h"
#include "bass/dsp/ShapeWaveforms.h"
#include "protocol/AudioEffectX.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class VaStringVoices;

class VaString : public AudioEffectX, public IVaStringPlugin {
public:
    static constexpr std::int32_t kUniqueId = 0x61566153; // 'aVaS'
    static constexpr std::int32_t kOutputCount = 2;
    static constexpr std::int32_t kProgramCount = kBassProgramCount;
    static constexpr std::int32_t kVoiceCount = 8;
    // The mouse-wheel vendor request: index 'stCA', value 'Whee', the distance in opt.
    static constexpr std::int32_t kWheelVendorIndex = 0x73744341;
    static constexpr std::intptr_t kWheelVendorValue = 0x57686565;

    // Loads the factory programs and selects program 0. Throws std::bad_alloc when memory runs
    // out; the entry function turns that into no instance.
    explicit VaString(HostCallback hostCallback);
    ~VaString() override;

    float readParameter(std::int32_t index) noexcept override;
    // Stores into the current program (clamped to 0..1) and tells the editor; sounding notes
    // keep what they took at note start. Safe from the audio thread.
    void writeParameter(std::int32_t index, float value) noexcept override;
    void selectProgram(std::int32_t program) noexcept override;
    void renameCurrentProgram(const char* name) noexcept override;
    void copyCurrentProgramName(char* name) noexcept override;
    bool copyProgramNameAt(std::int32_t category, std::int32_t index, char* name) noexcept override;
    void copyParameterTitle(std::int32_t index, char* text) noexcept override;
    void copyParameterUnit(std::int32_t index, char* text) noexcept override;
    void copyParameterValueText(std::int32_t index, char* text) noexcept override;
    bool parseParameterText(std::int32_t index, char* text) noexcept override;
    void changeSampleRate(float rate) noexcept override;
    float currentSampleRate() noexcept override { return AudioEffectX::currentSampleRate(); }

    bool describeOutput(std::int32_t index, PinInfo* info) noexcept override;
    bool copyEffectName(char* name) noexcept override;
    bool copyMakerName(char* name) noexcept override;
    bool copyProductName(char* name) noexcept override;
    std::int32_t makerVersion() noexcept override;
    std::int32_t supportsCapability(const char* capability) noexcept override;
    std::intptr_t vendorExtension(std::int32_t index, std::intptr_t value, void* ptr,
                                  float opt) noexcept override;

    void activateAudio() noexcept override;
    std::int32_t consumeEvents(EventList* events) noexcept override;
    void renderReplacing(float** inputs, float** outputs, std::int32_t frames) noexcept override;
    void renderAccumulating(float** inputs, float** outputs, std::int32_t frames) noexcept override;

    // For the string voices, on the audio thread.
    [[nodiscard]] float programValue(std::int32_t number) const noexcept override;
    [[nodiscard]] const float* excitationForNoteStart() noexcept override;

protected:
    // Called by every parameter write, on whichever thread wrote; an editor that shows the
    // parameters overrides it. It must not block or allocate.
    virtual void tellEditorParameterChanged(std::int32_t /*index*/, float /*value*/) noexcept {}

private:
    void loadFactoryPrograms() noexcept;
    [[nodiscard]] BassProgram& program() noexcept;
    [[nodiscard]] const BassProgram& program() const noexcept;

    std::array<float, kExcitationLength> excitationTable{};
    std::array<BassProgram, kProgramCount> programs;
    std::unique_ptr<VaStringVoices> voices;
    std::unique_ptr<WaveMorpher> shapeMorpher;
    // A Shape write (any thread) only records which blend it wants; the audio thread renders
    // it into excitationTable at the next note start, so a note never reads a half-written
    // table and nothing is shared but this one number: pair × 256 + step.
    std::atomic<std::int32_t> requestedShape{0};
    std::int32_t renderedShape = -1; // audio thread only
};
