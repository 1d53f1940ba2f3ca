// The engine's channels: construction, the sample rate, channel refresh, copy, paste and
// compare, MIDI program changes and controllers, glide memories, mono lists and the render pass.
#include "synth/engine/PellVoices.h"

#include "protocol/AudioBuffers.h"
#include "voicer/MidiController.h"
#include "voicer/ShiftedBuffers.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <utility>

namespace Halvern {
namespace {

// Until applySampleRate takes a positive rate, the sample rate and both factors derived from it
// assume 44100 Hz.
constexpr float kDefaultSampleRate = 44100.0f;
// Marks a channel with no remembered glide key; swapGlideKey also answers it for channels outside
// 0..15.
constexpr std::int32_t kNoGlideKey = -1;
// The program parameters that also set up the channel playing the program (envelopes,
// releases, mono mode, spread), in the order a channel takes them.
constexpr std::array kChannelSetup{
    ParameterId::filterAttack, ParameterId::filterDecay, ParameterId::filterSustain,
    ParameterId::filterAmount, ParameterId::vcaAttack,   ParameterId::vcaDecay,
    ParameterId::vcaSustain,   ParameterId::adsrRelease, ParameterId::monoPoly,
    ParameterId::spread,
};

bool isChannel(std::int32_t channel) {
    return channel >= 0 && channel < kMidiChannels;
}

} // namespace

PellVoices::PellVoices(IPellPlugin& plugin, const EffectRecord& record, ChannelEnvelopes& envelopes,
                       MonoListPool& listPool, VoiceFactory makeVoice)
    : Voicer(record, 0), plugin_(plugin), record_(record), envelopes_(envelopes),
      listPool_(listPool), sampleRate_(kDefaultSampleRate),
      pitchFactor_(4096.0f / kDefaultSampleRate),
      cutoffFactor_(std::numbers::pi / 2.0 / kDefaultSampleRate) {
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        // Each channel starts on the program of its own number: channel 5 plays program 5.
        programOfChannel_[c] = c;
        glideKey_[c] = kNoGlideKey;
    }
    // The copy buffer and the compare snapshot both start as copies of program 0.
    copyBuffer_ = programs_[0];
    compareSnapshot_ = programs_[0];

    voices_.reserve(kVoiceCount);
    for (std::int32_t i = 0; i < kVoiceCount; ++i) {
        std::unique_ptr<ProgramVoice> voice = makeVoice(*this, i);
        // The factory may answer null; that index is skipped, so voices_ can hold fewer than
        // kVoiceCount entries.
        if (voice) {
            // The raw pointer is taken before ownership moves to the base, which keeps the voice
            // alive for as long as voices_ points at it.
            voices_.push_back(voice.get());
            addVoice(std::move(voice));
        }
    }
    setVoiceLimit(steppedValue(voiceLimitValue_, kMaxVoiceLimit));
    // Brings every channel's envelopes, releases, mono mode and spread in line with its program
    // and takes the first compare snapshot.
    refreshAllChannels();
}

PellVoices::~PellVoices() = default;

void PellVoices::applySampleRate(float rate) {
    if (rate > 0.0f) {
        sampleRate_ = rate;
        // At 48000 Hz the factor is 4096 / 48000 ≈ 0.0853, so a 440 Hz oscillator steps about 37.5
        // table entries per frame.
        pitchFactor_ = 4096.0f / rate; // single precision, as the voices' tuning expects
        cutoffFactor_ = std::numbers::pi / 2.0 / rate;
    }
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        for (PellADSR* envelope : {&envelopes_.filter[c], &envelopes_.amp[c]}) {
            if (rate > 0.0f) {
                envelope->setSampleRate(rate);
            }
            // The block size is set even when the rate is refused; 16 × 32 gives 512 frames, the
            // longest run a voice renders at once.
            envelope->setBlockSize(kLongestRun);
        }
    }
}

void PellVoices::refreshChannel(bool keepVoices) {
    const std::int32_t c = currentChannel_;
    if (!keepVoices) {
        channelNotesOff(c, true);
    }
    // The mono list is emptied even when keepVoices leaves the notes sounding.
    clearMonoList(c);
    // Writing the stored values back runs their side effects alone: envelope settings,
    // releases, mono mode, spread and the sounding voices' updates.
    for (const std::int32_t id : kChannelSetup) {
        setChannelParameter(c, id, channelParameter(c, id));
    }
    // Renaming a program to its own name is a way of raising the plug-in's parameter, name and
    // MIDI program notifications.
    renameProgram(programOfChannel_[c], channelRecord(c).nameText());
}

void PellVoices::refreshAllChannels() {
    const std::int32_t shown = currentChannel_;
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        // refreshChannel works on currentChannel_, so the loop steps it through every channel and
        // then restores the shown one.
        currentChannel_ = c;
        refreshChannel(false);
    }
    currentChannel_ = shown;
    compareSnapshot_ = channelRecord(shown);
}

void PellVoices::copyCommand() {
    copyBuffer_ = channelRecord(currentChannel_);
}

void PellVoices::pasteCommand() {
    ProgramRecord& record = channelRecord(currentChannel_);
    // The record as it was before the paste becomes the snapshot, so compare can bring it back.
    compareSnapshot_ = record;
    record = copyBuffer_;
    refreshChannel(false);
}

void PellVoices::compareCommand() {
    // A second compare swaps the records again and restores the edit.
    std::swap(channelRecord(currentChannel_), compareSnapshot_);
    refreshChannel(false);
}

void PellVoices::renameProgram(std::int32_t index, std::string_view text) {
    // An index out of range changes nothing and raises no notifications.
    if (index < 0 || index >= kProgramCount) {
        return;
    }
    programs_[index].rename(text);
    plugin_.noteParametersChanged();
    plugin_.noteProgramNamesChanged();
    plugin_.noteMidiProgramsChanged();
}

void PellVoices::resetChannelMemories() {
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        glideKey_[c] = kNoGlideKey;
        clearMonoList(c);
    }
}

void PellVoices::programChange(std::int32_t channel, std::int32_t program) {
    // The base sees every program change, including those refused below.
    Voicer::programChange(channel, program);
    if (!isChannel(channel) || program < 0 || program >= kProgramCount ||
        program == programOfChannel_[channel]) {
        return;
    }
    channelNotesOff(channel, true);
    programOfChannel_[channel] = program;
    // The shown channel is refreshed with notifications and takes a new snapshot; any other
    // channel loads its settings without raising change flags.
    if (channel == currentChannel_) {
        refreshChannel(false);
        compareSnapshot_ = channelRecord(channel);
        return;
    }
    loadChannelSettings(channel);
}

void PellVoices::loadChannelSettings(std::int32_t channel) {
    clearMonoList(channel);
    for (const std::int32_t id : kChannelSetup) {
        applyToChannel(channel, kProgramParameters[id].effect, channelParameter(channel, id));
    }
}

// The base's controller handling (reset controllers included) does not apply here: controllers
// write program parameters.
void PellVoices::controlChange(std::int32_t channel, std::int32_t number, std::int32_t value,
                               std::int32_t) {
    if (!isChannel(channel) || number < 0 || number >= 128) {
        return;
    }
    const std::int32_t id = kControllerParameters[number];
    if (id >= 0) {
        // A parameter with no field is a switch: a value at or above kSwitchOnValue writes 1,
        // anything below writes 0.
        const bool isSwitch = kProgramParameters[id].field == nullptr;
        setChannelParameter(channel, id,
                            isSwitch ? (value >= MidiController::kSwitchOnValue ? 1.0f : 0.0f)
                                     : static_cast<float>(value & 0x7F) / 127.0f);
    } else if (number != MidiController::kModulation && number != MidiController::kVolume &&
               number != MidiController::kPan) {
        // Unmapped controllers other than modulation, volume and pan raise no notifications.
        return;
    }
    // A parameter was written, or the base applied modulation, volume or pan: the editor shows
    // them all.
    plugin_.noteParametersChanged();
    plugin_.noteMidiProgramsChanged();
}

void PellVoices::renderVoicesReplacing(float** inputs, float** outputs, std::int32_t frames) {
    // Cleared here so that only voices that mark their channel during this call appear active
    // afterwards.
    activeChannels_.store(0, std::memory_order_relaxed);
    // Voices add into their output pair, so every output starts from silence.
    KytPlugin::clearChannels(outputs, record_.outputCount, frames);
    // The voices decide where the call is cut, so the guard covers the decisions too.
    VoiceGuard::Holder hold(voiceGuard());
    // With no voice active, or none that may end while the count is within the limit, the block is
    // rendered in one pass.
    if (activeVoiceCount() != 0 && voicerAtGridPoints()) {
        renderInGridParts(inputs, outputs, frames);
        return;
    }
    renderVoicesHeld(inputs, outputs, frames);
    // For example, phase 20 followed by 100 frames leaves the phase at 120 % 32 = 24.
    gridPhase_ = (gridPhase_ + frames) % kControlGrid;
}

void PellVoices::renderInGridParts(float** inputs, float** outputs, std::int32_t frames) {
    const EffectRecord& record = record_;
    ShiftedBuffers in;
    ShiftedBuffers out;
    for (std::int32_t done = 0; done < frames;) {
        // The condition is checked again for each part, so once no voice may end, the remaining
        // frames go in one part.
        const std::int32_t part = activeVoiceCount() != 0 && voicerAtGridPoints()
                                      ? std::min(framesToGridPoint(0), frames - done)
                                      : frames - done;
        // The buffers are shifted done frames in, so each part writes after the previous one.
        renderVoicesHeld(in.shift(inputs, record.inputCount, done),
                         out.shift(outputs, record.outputCount, done), part);
        gridPhase_ = (gridPhase_ + part) % kControlGrid;
        done += part;
    }
}

bool PellVoices::voicerAtGridPoints() const {
    // Above the limit the voicer steals voices, and it does so where a part starts.
    if (activeVoiceCount() > voiceLimit()) {
        return true;
    }
    for (const Voice& voice : activeVoices()) {
        if (static_cast<const ProgramVoice&>(voice).mayEnd()) {
            return true;
        }
    }
    return false;
}

std::int32_t PellVoices::swapGlideKey(std::int32_t channel, std::int32_t key) {
    // Stores key as the channel's glide key and answers the key it replaces.
    return isChannel(channel) ? std::exchange(glideKey_[channel], key) : kNoGlideKey;
}

MonoListNode* PellVoices::joinMonoList(std::int32_t channel, ProgramVoice& voice) {
    // An invalid channel also gets null, so the voice plays without mono limiting, just as when
    // the pool is exhausted.
    return isChannel(channel) ? monoLists_[channel].join(listPool_, voice) : nullptr;
}

void PellVoices::leaveMonoList(std::int32_t channel, MonoListNode* link) {
    if (isChannel(channel)) {
        // The node goes back to the shared pool.
        monoLists_[channel].leave(listPool_, link);
    }
}

void PellVoices::clearMonoList(std::int32_t channel) {
    monoLists_[channel].clear(listPool_);
}

} // namespace Halvern
