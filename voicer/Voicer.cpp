// Event intake and the channels: notes, the sustain pedal, the mono note stack, and channel
// messages that reach the sounding voices.
#include "voicer/Voicer.h"

#include "voicer/MidiController.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// The centre of the 14-bit pitch-bend value: pitchBend divides lsb + 128 * msb by it and subtracts
// 1, so 0 maps to -1, 8192 maps to 0 and 16383 maps to about +0.99988.
constexpr std::int32_t kBendCentre = 8192;
// The volume every channel starts at, on the controller's scale (0.78125 of full scale).
constexpr std::int32_t kInitialVolume = 99;

using MidiTable = std::array<double, 128>;

// Velocity, modulation, pan, pressure: centre value 64 is exactly one half.
constexpr MidiTable makeValueTable() {
    // Each entry is its 7-bit data value over 127, so 127 maps to exactly 1.0.
    MidiTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<double>(i) / 127.0;
    }
    // 64/127 is about 0.50394, so the centre entry is overwritten to give a centred control
    // exactly 0.5.
    table[64] = 0.5;
    return table;
}

// The same linear mapping without the centre override, so volume 64 stays 64/127.
constexpr MidiTable makeVolumeTable() {
    MidiTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<double>(i) / 127.0;
    }
    return table;
}

// Both tables are computed at compile time and indexed directly by a MIDI data value, which must
// lie in 0..127.
constexpr MidiTable kValueTable = makeValueTable();
constexpr MidiTable kVolumeTable = makeVolumeTable();

} // namespace

// Walks the active list newest first and passes only voices in VoiceState::active, so finished and
// free voices never reach the action.
template <typename Action> void Voicer::forEachSoundingVoice(std::int32_t channel, Action action) {
    for (Voice& voice : pool_.active()) {
        // A negative channel matches every channel; allNotesOff relies on this by passing -1.
        if (voice.state == VoiceState::active && (channel < 0 || voice.channel == channel)) {
            action(voice);
        }
    }
}

// Each channel c starts on program c, so channel 0 plays program 0 and channel 15 plays program
// 15, at the volume kVolumeTable[99], which is 99/127, about 0.78.
Voicer::Voicer(const EffectRecord& record, std::int32_t count,
               SeenNoteOffRelease seenNoteOffRelease)
    : record_(&record), seenNoteOffRelease_(seenNoteOffRelease) {
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        channels[c].program = static_cast<std::int16_t>(c);
        channels[c].volume = kVolumeTable[kInitialVolume];
    }
    // Set so that the first takeMixChanged reports the initial mix before any controller arrives.
    mixChanged_ = true;
    for (std::int32_t i = 0; i < count; ++i) {
        addVoice(std::make_unique<Voice>());
    }
}

Voicer::~Voicer() = default;

void Voicer::setVoiceLimit(std::int32_t n) {
    pool_.setLimit(n);
}

std::int32_t Voicer::voiceLimit() const {
    return pool_.limit();
}

// Only the voices are freed; sustain pedals, note stacks and the other channel state keep their
// values.
void Voicer::killAllVoices() {
    pool_.freeAll();
}

bool Voicer::takeMixChanged() {
    // Returns the flag and clears it, so each batch of mix changes is reported once.
    return std::exchange(mixChanged_, false);
}

void Voicer::addVoice(std::unique_ptr<Voice> voice) {
    // The null check has to run before attachVoicer, which dereferences the voice.
    if (!voice) {
        return;
    }
    voice->attachVoicer(this);
    pool_.add(std::move(voice));
}

std::int32_t Voicer::handleEvents(const EventList* list) {
    // No events are handled and 0 is returned; otherwise the returned count includes the null and
    // non-MIDI entries that the loop skips.
    if (list == nullptr) {
        return 0;
    }
    VoiceGuard::Holder hold(guard_);
    // The host's list holds count pointers, more than the record's declared two.
    const KytEvent* const* events = list->events;
    for (std::int32_t i = 0; i < list->count; ++i) {
        const KytEvent* event = events[i];
        if (event == nullptr || event->type != kEventTypeMidi) {
            continue;
        }
        // A copy reads the MIDI fields without reinterpreting the host's event in place.
        MidiEvent midi;
        std::memcpy(&midi, event, sizeof midi);
        // An event the host placed before the block plays at its first frame. A negative note-off
        // offset behind a later note start would otherwise be counted down past the int32 range.
        midi.deltaFrames = std::max(midi.deltaFrames, 0);
        // The high nibble is the message type; the low nibble, the channel, is left to the parser.
        const std::int32_t status = midi.midiData[0] & 0xF0;
        // detune is in cents, so 50 becomes 0.5 semitone; every other message resets detune_ to 0
        // so a later note does not inherit it.
        detune_ = status == MidiStatus::kNoteOn ? midi.detune * 0.01 : 0.0;
        // Only the status byte carries the event's delta; the data bytes pass 0.
        parseMidiByte(midi.midiData[0], midi.deltaFrames);
        parseMidiByte(midi.midiData[1], 0);
        // Program change and channel pressure have one data byte. Under running status, a third
        // byte would be read as the start of another message.
        if (status != MidiStatus::kProgram && status != MidiStatus::kPressure) {
            parseMidiByte(midi.midiData[2], 0);
        }
    }
    return list->count;
}

std::int32_t Voicer::channelProgram(std::int32_t channel) const {
    return channels[channel].program;
}

void Voicer::parseMidiByte(std::int32_t byte, std::int32_t delta) {
    if (const std::optional<MidiMessage> message = parser_.take(byte, delta)) {
        playMessage(*message);
    }
}

// Only note-on and note-off keep the delta of their status byte; controllers, pedals and the
// other channel messages act at the start of the block.
void Voicer::playMessage(const MidiMessage& message) {
    const std::int32_t channel = message.channel;
    switch (message.status) {
    case MidiStatus::kNoteOn:
        // A note-on with velocity 0 is handled as a note-off with release velocity 0.
        if (message.second > 0) {
            noteOn(channel, message.first, message.second, message.delta);
            return;
        }
        [[fallthrough]];
    case MidiStatus::kNoteOff:
        releaseVelocity_ =
            message.status == MidiStatus::kNoteOff ? kValueTable[message.second] : 0.0;
        // With all set to false, each note-off releases at most one voice of the key.
        noteOff(channel, message.first, message.delta, false);
        return;
    case MidiStatus::kController:
        handleController(channel, message.first, message.second);
        return;
    case MidiStatus::kProgram:
        programChange(channel, message.first);
        return;
    case MidiStatus::kPressure:
        channelPressure(channel, message.first);
        return;
    case MidiStatus::kPitchBend:
        pitchBend(channel, message.first, message.second);
        return;
    default:
        return;
    }
}

void Voicer::handleController(std::int32_t channel, std::int32_t number, std::int32_t value) {
    switch (number) {
    case MidiController::kModulation:
        modulationWheel(channel, value);
        break;
    case MidiController::kVolume:
        channelVolume(channel, value);
        break;
    case MidiController::kPan:
        channelPan(channel, value);
        break;
    case MidiController::kSustain:
        sustainPedal(channel, value, 0);
        break;
    case MidiController::kAllNotesOff:
        allNotesOff(); // on every channel, whichever channel sent it
        break;
    default:
        break;
    }
    // Every controller reaches the virtual controlChange with delta 0, including the ones handled
    // in the switch above.
    controlChange(channel, number, value, 0);
}

void Voicer::noteOn(std::int32_t channel, std::int32_t key, std::int32_t velocity,
                    std::int32_t delta) {
    MidiChannelState& state = channels[channel];
    if (state.mono) {
        // In mono mode the key is remembered so that noteOff can restart it when a later key is
        // released; the new note still gets its own voice.
        state.noteStack.push(key, velocity);
    }
    startVoice(channel, key, velocity, delta, true);
}

Voice* Voicer::startVoice(std::int32_t channel, std::int32_t key, std::int32_t velocity,
                          std::int32_t delta, bool atFront) {
    // When the limit is reached, the pool may release, free or steal other voices before it
    // returns this one.
    Voice* const voice = pool_.allocateVoice(channel, key, atFront);
    if (voice == nullptr) {
        return nullptr;
    }
    const MidiChannelState& state = channels[channel];
    // The start time is the block's frame clock plus the delta, wrapped the same way as the clock.
    voice->startTime = wrappingAdd(frameClock_, delta);
    // The voice is reused, so every per-note flag from its previous note is reset here.
    voice->setReleased(false);
    voice->noteOffSeen = false;
    voice->stolen = false;
    voice->setSustained(false);
    voice->key = key;
    voice->detune = detune_;
    voice->velocity = kValueTable[velocity];
    voice->velocity127 = velocity;
    voice->program = state.program;
    voice->volume = state.volume;
    voice->pan = state.pan;
    voice->spread = state.spread;
    voice->bend = state.bend;
    voice->modulation = state.modulation;
    voice->setStartOffset(delta);
    voice->setNoteOffOffset(0);
    voice->outputPair = state.outputPair;
    // Set to free before startNote so that a note which ends at once can be recognised by
    // startNote leaving it finished.
    voice->state = VoiceState::free;
    voice->startNote(key, voice->velocity);
    if (voice->state == VoiceState::finished) {
        // The voice goes back to the free list but is still returned to the caller.
        pool_.freeVoice(*voice);
    } else {
        voice->state = VoiceState::active;
    }
    return voice;
}

void Voicer::noteOff(std::int32_t channel, std::int32_t key, std::int32_t delta, bool all) {
    MidiChannelState& state = channels[channel];
    // The search runs oldest first, so when a key is struck twice, its first note-off releases the
    // older voice.
    for (Voice& voice : pool_.activeOldestFirst()) {
        if (voice.state == VoiceState::active && voice.channel == channel && voice.key == key &&
            !voice.released && !voice.noteOffSeen) {
            // While the pedal is down the voice is only marked as sustained; sustainPedal releases
            // it when the pedal lifts.
            if (state.sustainDown) {
                voice.setSustained(true);
            } else {
                releaseHeldVoice(voice, delta);
            }
            if (!all) {
                break;
            }
        }
    }
    // In mono mode, releasing a key can hand back an earlier held key, which restarts at the start
    // of the block.
    if (const auto restart = state.noteStack.release(key)) {
        noteOn(channel, restart->key, restart->velocity, 0);
    }
}

void Voicer::releaseHeldVoice(Voice& voice, std::int32_t delta) {
    // The velocity comes from the last note-off message, even when a pedal lift triggers the
    // release.
    voice.releaseVelocity = releaseVelocity_;
    voice.noteOffSeen = true;
    voice.setNoteOffOffset(delta);
    // A non-zero delta leaves the release to renderVoiceAtOffsets, which applies it at that frame.
    if (delta == 0) {
        pool_.releaseOrFree(voice);
    }
}

void Voicer::allNotesOff() {
    // The pedals are cleared first so that no release below is held back by sustain.
    for (MidiChannelState& state : channels) {
        state.noteStack.clear();
        state.sustainDown = false;
    }
    forEachSoundingVoice(-1, [this](Voice& voice) {
        voice.setSustained(false);
        voice.releaseVelocity = 0.0;
        pool_.releaseOrFree(voice);
    });
}

void Voicer::channelNotesOff(std::int32_t channel, bool hard) {
    // Only the pedal is cleared; the channel's note stack is kept.
    channels[channel].sustainDown = false;
    forEachSoundingVoice(channel, [this, hard](Voice& voice) {
        if (hard) {
            pool_.freeVoice(voice);
        } else {
            pool_.releaseOrFree(voice);
        }
    });
}

void Voicer::pitchBend(std::int32_t channel, std::int32_t lsb, std::int32_t msb) {
    const double bend = static_cast<double>(lsb + 128 * msb) / kBendCentre - 1.0;
    channels[channel].bend = bend;
    forEachSoundingVoice(channel, [bend](Voice& voice) {
        voice.bend = bend;
        voice.setVoiceBend(bend);
    });
}

void Voicer::modulationWheel(std::int32_t channel, std::int32_t value) {
    const double modulation = kValueTable[value];
    channels[channel].modulation = modulation;
    forEachSoundingVoice(channel, [modulation](Voice& voice) {
        voice.modulation = modulation;
        voice.setVoiceModulation(modulation);
    });
}

void Voicer::channelVolume(std::int32_t channel, std::int32_t value) {
    const double volume = kVolumeTable[value];
    channels[channel].volume = volume;
    forEachSoundingVoice(channel, [volume](Voice& voice) { voice.setVoiceVolume(volume); });
    // Volume, pan and program changes all raise mixChanged_; bend, modulation and pressure do not.
    mixChanged_ = true;
}

void Voicer::channelPan(std::int32_t channel, std::int32_t value) {
    const double pan = kValueTable[value];
    channels[channel].pan = pan;
    forEachSoundingVoice(channel, [pan](Voice& voice) { voice.setVoicePan(pan); });
    mixChanged_ = true;
}

void Voicer::programChange(std::int32_t channel, std::int32_t program) {
    // Sounding voices keep their program; startVoice copies this one into later notes.
    channels[channel].program = static_cast<std::int16_t>(program);
    mixChanged_ = true;
}

// Lifting the pedal releases the voices it held, not whichever voice now holds their key: a
// key struck again under the pedal and still held keeps sounding.
void Voicer::sustainPedal(std::int32_t channel, std::int32_t value, std::int32_t delta) {
    // Any value at or above kSwitchOnValue counts as pedal down, so 63 lifts the pedal and 64
    // presses it.
    const bool down = value >= MidiController::kSwitchOnValue;
    channels[channel].sustainDown = down;
    if (down) {
        return;
    }
    forEachSoundingVoice(channel, [this, delta](Voice& voice) {
        if (!voice.sustained) {
            return;
        }
        voice.setSustained(false);
        // A voice struck again and then released under the pedal already has noteOffSeen set and
        // is not released twice.
        if (!voice.released && !voice.noteOffSeen) {
            releaseHeldVoice(voice, delta);
        }
    });
}

void Voicer::controlChange(std::int32_t channel, std::int32_t number, std::int32_t value,
                           std::int32_t) {
    // Every controller except reset-all is passed on to each sounding voice; reset-all never
    // reaches voiceController.
    if (number != MidiController::kResetAll) {
        forEachSoundingVoice(
            channel, [number, value](Voice& voice) { voice.voiceController(number, value); });
        return;
    }
    // Reset-all clears only bend, modulation and the pedal; volume, pan, program and spread keep
    // their values.
    channels[channel].bend = 0.0;
    channels[channel].modulation = 0.0;
    forEachSoundingVoice(channel, [](Voice& voice) {
        voice.bend = 0.0;
        voice.modulation = 0.0;
        voice.setVoiceBend(0.0);
        voice.setVoiceModulation(0.0);
    });
    sustainPedal(channel, 0, 0);
}

void Voicer::channelPressure(std::int32_t channel, std::int32_t value) {
    // Pressure is not stored in the channel state, so notes that start later do not receive it.
    const double pressure = kValueTable[value];
    forEachSoundingVoice(channel, [pressure](Voice& voice) { voice.setVoicePressure(pressure); });
}

void Voicer::setMono(std::int32_t channel, bool on) {
    MidiChannelState& state = channels[channel];
    // The stack is cleared only when the mode actually changes; voices already sounding keep
    // sounding.
    if (state.mono != on) {
        state.mono = on;
        state.noteStack.clear();
    }
}

void Voicer::setChannelSpread(std::int32_t channel, double x) {
    channels[channel].spread = x;
    forEachSoundingVoice(channel, [x](Voice& voice) {
        voice.spread = x;
        voice.setVoiceSpread(x);
    });
}
