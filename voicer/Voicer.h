// Turns the host's MIDI events into voices and renders them block by block.
#pragma once

#include "protocol/KytProtocol.h"
#include "voicer/MidiParser.h"
#include "voicer/NoteStack.h"
#include "voicer/ShiftedBuffers.h"
#include "voicer/Voice.h"
#include "voicer/VoiceGuard.h"
#include "voicer/VoiceList.h"
#include "voicer/VoicePool.h"

#include <array>
#include <cstdint>
#include <memory>

inline constexpr std::int32_t kMidiChannels = 16;

struct MidiChannelState {
    double volume = 0.0;     // 0..1
    double pan = 0.5;        // 0 left .. 1 right
    double bend = 0.0;       // -1..+1
    double modulation = 0.0; // 0..1
    double spread = 0.0;     // 0..1
    std::int16_t program = 0;
    std::int16_t outputPair = 0;
    bool mono = false;
    bool sustainDown = false;
    NoteStack noteStack;
};

// How a voice whose note-off has been seen hears about it once nothing is pending: at the start
// of every block until it ends (a voice may restart a release it finished early), or only
// until it is marked released.
enum class SeenNoteOffRelease {
    everyBlock,
    once,
};

// The voice allocator of an effect. It owns its voices, keeps the state of the 16 MIDI
// channels, assigns a voice to every note, steals voices when too many sound and adds every
// voice's block into the host's output buffers. Subclasses may change what a program change or
// a controller does and how a replacing render runs; the rest is the same for every instrument.
//
// Threads: handleEvents and renderVoices hold voiceGuard() for their whole run; they are the
// audio thread's entries. Every other operation runs either inside them or on another thread
// while that thread holds voiceGuard(); the guard is not reentrant, so never hold it around
// handleEvents or renderVoices.
class Voicer {
public:
    // record's input and output counts say how many buffers a render call carries. count base
    // voices are created (the instruments pass 0 and add their own voices).
    Voicer(const EffectRecord& record, std::int32_t count,
           SeenNoteOffRelease seenNoteOffRelease = SeenNoteOffRelease::everyBlock);
    virtual ~Voicer();
    Voicer(const Voicer&) = delete;
    Voicer& operator=(const Voicer&) = delete;

    void setVoiceLimit(std::int32_t n); // 0 = none
    [[nodiscard]] std::int32_t voiceLimit() const;
    void killAllVoices();
    // Answers whether a channel's volume, pan or program changed since the last call.
    [[nodiscard]] bool takeMixChanged();
    // Takes ownership; the voice joins the free list.
    void addVoice(std::unique_ptr<Voice> voice);
    // Answers the list's count.
    std::int32_t handleEvents(const EventList* list);
    // Adds every voice into outputs.
    void renderVoices(float** inputs, float** outputs, std::int32_t frames);
    // renderVoices for a caller that already holds voiceGuard(): a replacing render that decides
    // from the voices how to cut the call holds the guard across the decision too.
    void renderVoicesHeld(float** inputs, float** outputs, std::int32_t frames);
    // Clears the effect's output buffers first.
    virtual void renderVoicesReplacing(float** inputs, float** outputs, std::int32_t frames);
    [[nodiscard]] std::int32_t channelProgram(std::int32_t channel) const;

    // MIDI input one byte at a time, with running status; handleEvents feeds every event's
    // bytes through it.
    void parseMidiByte(std::int32_t byte, std::int32_t delta);

    void noteOn(std::int32_t channel, std::int32_t key, std::int32_t velocity, std::int32_t delta);
    // Null only when the allocator owns no voice.
    Voice* startVoice(std::int32_t channel, std::int32_t key, std::int32_t velocity,
                      std::int32_t delta, bool atFront);
    void noteOff(std::int32_t channel, std::int32_t key, std::int32_t delta, bool all);
    void allNotesOff();
    // hard: cut the voices at once instead of releasing them.
    void channelNotesOff(std::int32_t channel, bool hard);
    void pitchBend(std::int32_t channel, std::int32_t lsb, std::int32_t msb);
    void modulationWheel(std::int32_t channel, std::int32_t value);
    void channelVolume(std::int32_t channel, std::int32_t value);
    void channelPan(std::int32_t channel, std::int32_t value);
    virtual void programChange(std::int32_t channel, std::int32_t program);
    void sustainPedal(std::int32_t channel, std::int32_t value, std::int32_t delta);
    // Every controller arrives here, after the parser has applied the ones it knows.
    virtual void controlChange(std::int32_t channel, std::int32_t number, std::int32_t value,
                               std::int32_t delta);
    void channelPressure(std::int32_t channel, std::int32_t value);
    void setMono(std::int32_t channel, bool on);
    void setChannelSpread(std::int32_t channel, double x);

    [[nodiscard]] VoiceGuard& voiceGuard() noexcept { return guard_; }
    [[nodiscard]] const MidiChannelState& channelState(std::int32_t channel) const noexcept {
        return channels[channel];
    }
    [[nodiscard]] std::int32_t voiceCount() const noexcept { return pool_.size(); }
    [[nodiscard]] std::int32_t activeVoiceCount() const noexcept { return pool_.activeCount(); }
    // The active list, newest first: sounding voices, voices fading after a steal, and finished
    // voices the next pass frees.
    [[nodiscard]] VoiceList::HeadToTail activeVoices() const noexcept { return pool_.active(); }

protected:
    std::array<MidiChannelState, kMidiChannels> channels;

private:
    // The frame clock runs for days; it wraps instead of overflowing.
    static std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) noexcept {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                         static_cast<std::uint32_t>(b));
    }

    void playMessage(const MidiMessage& message);
    void handleController(std::int32_t channel, std::int32_t number, std::int32_t value);
    // The note-off of one held voice: deferred to the render pass when delta is not 0.
    void releaseHeldVoice(Voice& voice, std::int32_t delta);
    void renderVoice(Voice& voice, float** inputs, float** outputs, std::int32_t frames);
    // A voice whose note starts or ends inside the block.
    void renderVoiceAtOffsets(Voice& voice, float** inputs, float** outputs, std::int32_t frames);
    void renderShifted(Voice& voice, float** inputs, float** outputs, std::int32_t frames,
                       std::int32_t offset);

    // Calls action(voice) for every sounding voice of a channel (any channel when channel is
    // negative); the action may free the voice it is given.
    template <typename Action> void forEachSoundingVoice(std::int32_t channel, Action action);

    const EffectRecord* record_;
    SeenNoteOffRelease seenNoteOffRelease_;
    VoicePool pool_;

    std::int32_t frameClock_ = 1000;
    double releaseVelocity_ = 0.0; // for the next note-off
    double detune_ = 0.0;          // for the next note-on, in semitones
    bool mixChanged_ = false;
    MidiParser parser_;

    ShiftedBuffers shiftedInputs_;
    ShiftedBuffers shiftedOutputs_;

    VoiceGuard guard_;
};
