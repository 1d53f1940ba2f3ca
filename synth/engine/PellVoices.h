// Tarsk's multi-timbral engine: the voice allocator extended by the bank of 128 programs, a
// program, output pair, volume, pan and envelope pair per MIDI channel, the controller map, the
// editor's current channel with its copy, paste and compare, and the glide memories and mono
// lists the voices use.
#pragma once

#include "protocol/KytProtocol.h"
#include "synth/dsp/OscillatorTables.h"
#include "synth/engine/BankFormat.h"
#include "synth/engine/ChannelEnvelopes.h"
#include "synth/engine/IPellPlugin.h"
#include "synth/engine/MonoVoiceList.h"
#include "synth/engine/ProgramParameters.h"
#include "synth/engine/ProgramRecord.h"
#include "synth/engine/ProgramVoice.h"
#include "voicer/Voicer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Halvern {

// Threads: as for every Voicer operation, each operation here runs inside the audio thread's
// event intake or render pass, or on another thread that holds voiceGuard(). The plug-in takes
// the guard for everything that reaches the engine from the host's other threads.
class PellVoices : public Voicer {
public:
    static constexpr std::int32_t kProgramCount = BankFormat::kProgramCount;
    static constexpr std::int32_t kVoiceCount = 128;
    static constexpr std::int32_t kOutputPairs = BankFormat::kLastOutputPair + 1;
    static constexpr std::int32_t kOutputCount = 2 * kOutputPairs;
    static constexpr std::int32_t kMaxVoiceLimit = BankFormat::kMaxVoiceLimit;
    // Frames of the control grid: the voices choose tables, start cross-fades, move glides and
    // end notes on its points, counted from activation, so the sound is the same whatever
    // lengths the host's calls have.
    static constexpr std::int32_t kControlGrid = 32;
    // The longest run a voice renders at once where its grid points change nothing; also the
    // envelopes' block.
    static constexpr std::int32_t kLongestRun = 16 * kControlGrid;

    // Makes voice index 0..kVoiceCount - 1 of engine.
    using VoiceFactory = std::unique_ptr<ProgramVoice> (*)(PellVoices& engine, std::int32_t index);

    // The plug-in owns the record, the envelopes and the pool and outlives the engine; the
    // record's input and output counts say how many buffers a render call carries. Raises the
    // plug-in's change flags from the first refresh on.
    PellVoices(IPellPlugin& plugin, const EffectRecord& record, ChannelEnvelopes& envelopes,
               MonoListPool& listPool, VoiceFactory makeVoice);
    ~PellVoices() override;

    // Program parameters (ids 0..36) of a channel's program; values are clamped to 0..1 and NaN
    // is refused. Other ids and channels outside 0..15 are ignored and read 0.
    void setChannelParameter(std::int32_t channel, std::int32_t id, float value);
    [[nodiscard]] float channelParameter(std::int32_t channel, std::int32_t id) const;
    // The editor's view: program parameters of the current channel, channel settings of the
    // current channel (42..45), the current channel, the commands and the voice limit.
    void setEditorParameter(std::int32_t id, float value);
    [[nodiscard]] float editorParameter(std::int32_t id) const;

    // rate in hertz; a non-positive one is ignored. Allocates envelope buffers the first time,
    // so it never runs on the audio thread.
    void applySampleRate(float rate);
    // The control grid counts from the next frame on.
    void restartGrid() noexcept { gridPhase_ = 0; }
    // Frames from offset frames into the part being rendered to the next grid point, 1..32.
    [[nodiscard]] std::int32_t framesToGridPoint(std::int32_t offset) const noexcept {
        return kControlGrid - (gridPhase_ + offset) % kControlGrid;
    }
    // The rate last applied, in hertz; 44100 until then.
    [[nodiscard]] float sampleRate() const noexcept { return sampleRate_; }
    // Re-applies the current channel's program to the channel (envelopes, releases, mono mode,
    // spread); unless keepVoices, the channel's notes are cut first.
    void refreshChannel(bool keepVoices);
    // Every channel, as after a bank has loaded.
    void refreshAllChannels();
    void copyCommand();
    // The copy buffer replaces the current channel's program; compare then brings back the old.
    void pasteCommand();
    // Exchanges the current channel's program with its snapshot; twice restores the edit.
    void compareCommand();
    // index 0..127; the text keeps at most 63 characters and may be the program's own name.
    void renameProgram(std::int32_t index, std::string_view text);
    // Forgets every glide key and empties every mono list, which frees every pool node.
    virtual void resetChannelMemories();

    // State blocks. The channel settings in the units a bank stores them.
    [[nodiscard]] BankFormat::ChannelSetup channelSetup() const;
    // Programs, output pairs, volumes, pans and spreads go straight into the channels without
    // reaching sounding voices; then the current channel and the voice limit. The caller
    // refreshes every channel afterwards.
    void applyChannelSetup(const BankFormat::ChannelSetup& setup);
    // Replaces program index 0..127, name included. Every channel that plays it starts afresh
    // (notes cut, settings reloaded); the current channel also takes a new compare snapshot.
    void loadProgram(std::int32_t index, const ProgramRecord& record);

    void programChange(std::int32_t channel, std::int32_t program) override;
    void controlChange(std::int32_t channel, std::int32_t number, std::int32_t value,
                       std::int32_t delta) override;
    // Clears the 8 outputs, then renders; each voice keeps to the control grid on its own.
    // The voicer frees finished voices and steals above the limit where a part starts, so while
    // a note may end or be stolen the parts start at the grid's points.
    void renderVoicesReplacing(float** inputs, float** outputs, std::int32_t frames) override;

    // For the voices. The key last started with glide on the channel is replaced by key; answers
    // the previous one, or -1.
    [[nodiscard]] std::int32_t swapGlideKey(std::int32_t channel, std::int32_t key);
    // Null when the pool is exhausted: the voice then plays without mono limiting.
    [[nodiscard]] MonoListNode* joinMonoList(std::int32_t channel, ProgramVoice& voice);
    void leaveMonoList(std::int32_t channel, MonoListNode* link);
    // Table entries per frame and hertz: 4096 / sample rate.
    [[nodiscard]] double pitchFactor() const noexcept { return pitchFactor_; }
    // (pi / 2) / sample rate.
    [[nodiscard]] double cutoffFactor() const noexcept { return cutoffFactor_; }
    [[nodiscard]] ProgramRecord& program(std::int32_t index) noexcept { return programs_[index]; }
    [[nodiscard]] const ProgramRecord& program(std::int32_t index) const noexcept {
        return programs_[index];
    }
    // The program a channel plays.
    [[nodiscard]] std::int32_t programOfChannel(std::int32_t channel) const noexcept {
        return programOfChannel_[channel];
    }
    [[nodiscard]] ProgramRecord& channelRecord(std::int32_t channel) noexcept {
        return programs_[programOfChannel_[channel]];
    }
    [[nodiscard]] PellADSR& filterEnvelope(std::int32_t channel) noexcept {
        return envelopes_.filter[channel];
    }
    [[nodiscard]] PellADSR& ampEnvelope(std::int32_t channel) noexcept {
        return envelopes_.amp[channel];
    }
    [[nodiscard]] const OscillatorTables& oscillatorTables() const noexcept { return tables_; }
    [[nodiscard]] IPellPlugin& plugin() noexcept { return plugin_; }
    // A voice of channel 0..15 sounds in the block being rendered. Audio thread only.
    void markChannelActive(std::int32_t channel) noexcept {
        const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(channel) & 15u);
        activeChannels_.store(activeChannels_.load(std::memory_order_relaxed) | bit,
                              std::memory_order_relaxed);
    }
    // Whether one did in the last render call; any thread.
    [[nodiscard]] bool channelActive(std::int32_t channel) const noexcept {
        return channel >= 0 && channel < kMidiChannels &&
               (activeChannels_.load(std::memory_order_relaxed) & (1u << channel)) != 0;
    }

    [[nodiscard]] std::int32_t currentChannel() const noexcept { return currentChannel_; }
    [[nodiscard]] const MonoVoiceList& monoList(std::int32_t channel) const noexcept {
        return monoLists_[channel];
    }

private:
    // A MIDI program change on a channel the editor does not show: the channel's envelopes,
    // releases, mono mode and spread follow the new program without any change flag.
    void loadChannelSettings(std::int32_t channel);
    // What a program parameter write does to the channel itself (envelopes, releases, mono mode,
    // spread), for the value as stored; the voices are not updated.
    void applyToChannel(std::int32_t channel, WriteEffect effect, float value);
    void clearMonoList(std::int32_t channel);
    // action(voice) for every sounding voice playing record, on any channel.
    template <typename Action> void forEachVoiceOf(const ProgramRecord& record, Action action);

    IPellPlugin& plugin_;
    const EffectRecord& record_;
    ChannelEnvelopes& envelopes_;
    MonoListPool& listPool_;
    OscillatorTables tables_;
    std::vector<ProgramVoice*> voices_; // owned by the Voicer base

    float sampleRate_;
    double pitchFactor_;
    double cutoffFactor_;
    float voiceLimitValue_ = 0.5f;
    std::array<float, kMidiChannels> outputValue_{};
    ProgramRecord copyBuffer_;
    // The current channel's program as it was when last selected, refreshed, pasted or compared.
    ProgramRecord compareSnapshot_;
    std::array<ProgramRecord, kProgramCount> programs_;
    std::array<std::int32_t, kMidiChannels> programOfChannel_{};
    std::array<std::int32_t, kMidiChannels> glideKey_{};
    std::array<MonoVoiceList, kMidiChannels> monoLists_{};
    std::int32_t currentChannel_ = 0;
    // While a note may end or be stolen: the voicer's passes start at the grid's points.
    [[nodiscard]] bool voicerAtGridPoints() const;
    void renderInGridParts(float** inputs, float** outputs, std::int32_t frames);
    // Frames since the last grid point at the start of the part being rendered.
    std::int32_t gridPhase_ = 0;
    // Bit c: channel c sounded in the last render call.
    std::atomic<std::uint32_t> activeChannels_{0};
};

} // namespace Halvern
