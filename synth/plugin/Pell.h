// Tarsk's effect class: what the host learns about the synthesizer (identity, names,
// capabilities, outputs, parameters, bank program names), its single host program, its state
// blocks, and the engine it drives with the channel envelopes and the mono-list pool the engine
// uses.
#pragma once

#include "protocol/AudioEffectX.h"
#include "synth/engine/ChannelEnvelopes.h"
#include "synth/engine/IPellPlugin.h"
#include "synth/engine/MonoVoiceList.h"
#include "synth/engine/PellVoices.h"
#include "synth/engine/ProgramParameters.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace Halvern {

// Threads: rendering and event intake come on the host's audio thread; every other entry that
// reaches the engine holds the engine's voice guard, so it never runs during a render pass or
// event intake.
class Pell : public AudioEffectX, public IPellPlugin {
public:
    static constexpr std::int32_t kUniqueId = 0x50656C6C;                  // 'Pell'
    static constexpr std::int32_t kOutputCount = PellVoices::kOutputCount; // four stereo pairs
    // Host parameter index = channel * kProgramParameterCount + id.
    static constexpr std::int32_t kParameterCount = kMidiChannels * kProgramParameterCount;

    // Counts, flags and identifier are declared only for a host that gave a callback.
    explicit Pell(HostCallback hostCallback) noexcept;
    // With voices made by makeVoice instead of the synthesizer's own.
    Pell(HostCallback hostCallback, PellVoices::VoiceFactory makeVoice) noexcept;
    ~Pell() override;

    // Cuts every voice.
    void deactivateAudio() noexcept override;
    // Empties the glide memories and mono lists.
    void activateAudio() noexcept override;
    void changeSampleRate(float rate) noexcept override;
    void renderReplacing(float** inputs, float** outputs, std::int32_t frames) noexcept override;
    std::int32_t consumeEvents(EventList* events) noexcept override;

    // Host indices 0..kParameterCount - 1; others are ignored and read 0.
    void writeParameter(std::int32_t index, float value) noexcept override;
    float readParameter(std::int32_t index) noexcept override;
    // The editor's path: id (0..46) of the current channel. Program parameters are reported to
    // the host under their host index; the channel and instrument settings are not.
    void writeParameterAndNotify(std::int32_t id, float value) noexcept override;
    void copyParameterUnit(std::int32_t index, char* text) noexcept override;
    void copyParameterValueText(std::int32_t index, char* text) noexcept override;
    void copyParameterTitle(std::int32_t index, char* text) noexcept override;

    // The host's single program, 0; other numbers are ignored.
    void selectProgram(std::int32_t program) noexcept override;
    void renameCurrentProgram(const char* name) noexcept override;
    void copyCurrentProgramName(char* name) noexcept override;
    // The name of bank program index 0..127 (the category plays no part).
    bool copyProgramNameAt(std::int32_t category, std::int32_t index, char* name) noexcept override;
    // The bank block (all programs and channel settings) or, with programOnly, the current
    // channel's program. The block stays valid until the next export or destruction.
    std::int32_t exportStateBlock(void** data, bool programOnly) noexcept override;
    // Answers the bytes taken, or 0 with nothing changed when the block is refused: too short,
    // not a bank, or with a channel program or current channel out of range.
    std::int32_t importStateBlock(void* data, std::int32_t bytes,
                                  bool programOnly) noexcept override;
    bool describeOutput(std::int32_t index, PinInfo* info) noexcept override;
    bool copyEffectName(char* name) noexcept override;
    bool copyMakerName(char* name) noexcept override;
    bool copyProductName(char* name) noexcept override;
    std::int32_t makerVersion() noexcept override;
    std::int32_t supportsCapability(const char* capability) noexcept override;
    // Tarsk keeps no MIDI program names for hosts to show.
    std::int32_t copyMidiProgramName(std::int32_t channel, void* name) noexcept override;
    std::int32_t currentMidiProgram(std::int32_t channel, void* name) noexcept override;
    std::int32_t copyMidiProgramCategory(std::int32_t channel, void* category) noexcept override;
    // Whether the host should read channel 0..15's programs again: the channel's program
    // changed since the last answer, or programs changed anywhere since construction.
    bool midiProgramsChanged(std::int32_t channel) noexcept override;

    // For the editor: writeParameterAndNotify without telling the host, and the read-back.
    void applyEditorValue(std::int32_t id, float value) noexcept;
    [[nodiscard]] float editorValue(std::int32_t id) noexcept;
    // Bank program index 0..127; a longer text keeps 63 characters. Takes the voice guard, so
    // code that already holds it renames through the engine instead.
    void renameProgram(std::int32_t index, const char* text) noexcept;

    // Null only when construction ran out of memory; the synthesizer is then silent.
    [[nodiscard]] PellVoices* voices() noexcept { return engine.get(); }

    // Change flags the editor polls. Set from either thread; take* answers and clears.
    void noteParametersChanged() noexcept final {
        paramsChanged.store(true, std::memory_order_relaxed);
    }
    void noteProgramNamesChanged() noexcept final {
        programNamesChanged.store(true, std::memory_order_relaxed);
    }
    void noteMidiProgramsChanged() noexcept final {
        midiProgramsChangedFlag.store(true, std::memory_order_relaxed);
    }
    [[nodiscard]] bool takeParametersChanged() noexcept {
        return paramsChanged.exchange(false, std::memory_order_relaxed);
    }
    [[nodiscard]] bool takeProgramNamesChanged() noexcept {
        return programNamesChanged.exchange(false, std::memory_order_relaxed);
    }
    [[nodiscard]] bool midiProgramsFlag() const noexcept {
        return midiProgramsChangedFlag.load(std::memory_order_relaxed);
    }

    // Whether a voice of channel 0..15 sounded in the last rendered block.
    // A voice of channel 0..15 sounded in the last render call.
    [[nodiscard]] bool channelActive(std::int32_t channel) const noexcept;

private:
    [[nodiscard]] std::int32_t importBlock(std::span<const std::byte> block,
                                           bool programOnly) noexcept;
    // From the library's own resources; without one the programs stay fresh.
    void loadFactoryBank() noexcept;

    // The host's one program stands for the whole 16-part setup; only its name is kept here.
    char programName[kProgramNameSize];
    std::atomic<bool> paramsChanged{false};
    std::atomic<bool> programNamesChanged{true};
    std::atomic<bool> midiProgramsChangedFlag{false};
    // User-interface thread only.
    std::array<std::int32_t, kMidiChannels> lastReportedMidiProgram;
    // Made by the first export, never on the audio thread.
    std::unique_ptr<std::byte[]> stateBlock;
    ChannelEnvelopes envelopes;
    MonoListPool listPool;
    // Last, so it goes first: it refers to the envelopes and the pool.
    std::unique_ptr<PellVoices> engine;
};

} // namespace Halvern
