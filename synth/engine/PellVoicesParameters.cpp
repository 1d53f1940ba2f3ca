// The engine's parameter surface: program parameters with their side effects, the channel and
// instrument settings of the editor, and reading both back.
#include "synth/engine/PellVoices.h"

#include <cmath>

namespace Halvern {
namespace {

// Releases when the release switch is off; the envelope raises it to its 0.15 floor.
constexpr float kFixedRelease = 0.1f;

// Valid channels are 0 to kMidiChannels - 1; anything outside makes the callers below return
// without effect or read 0.
bool isChannel(std::int32_t channel) {
    return channel >= 0 && channel < kMidiChannels;
}

// Ids 0..36 index kProgramParameters; 37 and the editor ids from 38 up fail this test.
bool isProgramParameter(std::int32_t id) {
    return id >= 0 && id < kProgramParameterCount;
}

} // namespace

// Voices are matched by the address of their record, not by channel, so every active voice playing
// this program is reached whatever channel started it; voices in any other state are skipped.
template <typename Action>
void PellVoices::forEachVoiceOf(const ProgramRecord& record, Action action) {
    for (ProgramVoice* voice : voices_) {
        if (voice->state == VoiceState::active && voice->programRecord == &record) {
            action(*voice);
        }
    }
}

// A NaN would otherwise be stored in the program, reach every voice's coefficients and travel
// into saved banks, so it is refused rather than clamped.
void PellVoices::setChannelParameter(std::int32_t channel, std::int32_t id, float value) {
    // A bad channel or id is dropped without a trace.
    if (!isChannel(channel) || !isProgramParameter(id) || std::isnan(value)) {
        return;
    }
    // Clamps to 0..1: -0.3 is stored as 0, 1.7 as 1.
    value = clampParameter(value);
    const ProgramParameter& parameter = kProgramParameters[id];
    ProgramRecord& record = channelRecord(channel);
    // A non-null field means a continuous or selector setting stored as the clamped value;
    // otherwise it is a switch, on for any value but exactly 0, so 0.01 turns it on.
    if (parameter.field != nullptr) {
        record.*parameter.field = value;
    } else if (parameter.effect != WriteEffect::monoSwitch) {
        // The mono switch's channel effect stores it: it compares with the old state first.
        record.setSwitch(parameter.switchBit, value != 0.0f);
    }
    // The store comes first so that applyToChannel and the voice updates see the new value; the
    // channel effects touch only this channel's envelopes, even when other channels play the same
    // program.
    applyToChannel(channel, parameter.effect, value);

    // Then every sounding voice of the program, on any channel.
    switch (parameter.effect) {
    case WriteEffect::pitchUpdate:
        forEachVoiceOf(record, [](ProgramVoice& voice) { voice.pitchUpdate(); });
        break;
    case WriteEffect::modulationUpdate:
        forEachVoiceOf(record, [](ProgramVoice& voice) { voice.modulationUpdate(); });
        break;
    case WriteEffect::fullUpdate:
    case WriteEffect::releaseSwitch:
    case WriteEffect::monoSwitch:
        forEachVoiceOf(record, [](ProgramVoice& voice) { voice.fullUpdate(false); });
        break;
    default:
        break;
    }
}

// Effects without a case here (none and the voice updates) change nothing on the channel.
void PellVoices::applyToChannel(std::int32_t channel, WriteEffect effect, float value) {
    const bool on = value != 0.0f;
    ProgramRecord& record = channelRecord(channel);
    PellADSR& filter = envelopes_.filter[channel];
    PellADSR& amp = envelopes_.amp[channel];
    switch (effect) {
    case WriteEffect::channelSpread:
        setChannelSpread(channel, value);
        break;
    case WriteEffect::filterLevel:
        // The level is value squared over two: 0.5 gives 0.125, 1 gives 0.5.
        filter.setLevel(value * value * 0.5f);
        break;
    case WriteEffect::filterAttack:
        filter.setAttack(value);
        break;
    case WriteEffect::filterDecay:
        filter.setDecay(value);
        break;
    case WriteEffect::filterSustain:
        filter.setSustain(value);
        break;
    case WriteEffect::ampAttack:
        amp.setAttack(value);
        break;
    case WriteEffect::ampDecay:
        amp.setDecay(value);
        // While the release switch is on, the decay setting drives both releases, as the release
        // switch case sets them.
        if (record.hasSwitch(ProgramSwitch::adsrRelease)) {
            amp.setRelease(value);
            filter.setRelease(value);
        }
        break;
    case WriteEffect::ampSustain:
        amp.setSustain(value);
        break;
    case WriteEffect::releaseSwitch: {
        // On, both releases take the amplifier decay already set; off, both take kFixedRelease.
        const float release = on ? amp.decaySetting() : kFixedRelease;
        amp.setRelease(release);
        filter.setRelease(release);
        break;
    }
    case WriteEffect::monoSwitch:
        // Switching on again keeps the list; switching off always empties it.
        if (on != record.hasSwitch(ProgramSwitch::monoPoly) || !on) {
            record.setSwitch(ProgramSwitch::monoPoly, on);
            clearMonoList(channel);
        }
        // Runs whether or not the list was cleared, so the channel's mono mode always follows the
        // written value.
        setMono(channel, on);
        break;
    default:
        break;
    }
}

// Reads the program the channel is set to, not the program any sounding voice holds; unknown ids,
// 37 included, read 0.
float PellVoices::channelParameter(std::int32_t channel, std::int32_t id) const {
    if (!isChannel(channel)) {
        return 0.0f;
    }
    const ProgramRecord& record = programs_[programOfChannel_[channel]];
    if (isProgramParameter(id)) {
        const ProgramParameter& parameter = kProgramParameters[id];
        if (parameter.field != nullptr) {
            return record.*parameter.field;
        }
        return record.hasSwitch(parameter.switchBit) ? 1.0f : 0.0f;
    }
    switch (id) {
    case ParameterId::channelOutput:
        return outputValue_[channel];
    case ParameterId::channelProgram:
        // Read back as position over last position, e.g. program 3 of 128 gives 3/127, which
        // steppedValue turns back into 3.
        return positionValue(ParameterId::channelProgram, programOfChannel_[channel]);
    case ParameterId::channelVolume:
        return static_cast<float>(channels[channel].volume);
    case ParameterId::channelPan:
        return static_cast<float>(channels[channel].pan);
    default:
        return 0.0f;
    }
}

void PellVoices::setEditorParameter(std::int32_t id, float value) {
    if (std::isnan(value)) {
        return;
    }
    value = clampParameter(value);
    // The channel is taken before any case can change currentChannel_, so the case below acts on
    // the channel shown when the write arrived.
    const std::int32_t c = currentChannel_;
    switch (id) {
    case ParameterId::currentChannel:
        // Truncates: 0.99 is channel 14. A value read back (channel / 15) selects that channel.
        currentChannel_ = static_cast<std::int32_t>(static_cast<double>(value) *
                                                    lastPosition(ParameterId::currentChannel));
        refreshChannel(true);
        // The compare snapshot is retaken after the switch so that compare starts from the new
        // channel's record.
        compareSnapshot_ = channelRecord(currentChannel_);
        return;
    case ParameterId::copy:
        copyCommand();
        return;
    case ParameterId::paste:
        pasteCommand();
        return;
    case ParameterId::compare:
        compareCommand();
        return;
    case ParameterId::channelOutput:
        // The raw value is kept so that reading it back returns exactly what was written, while
        // outputPair holds the stepped position.
        outputValue_[c] = value;
        channels[c].outputPair = static_cast<std::int16_t>(
            steppedValue(value, lastPosition(ParameterId::channelOutput)));
        return;
    case ParameterId::channelProgram:
        programOfChannel_[c] = steppedValue(value, lastPosition(ParameterId::channelProgram));
        refreshChannel(false);
        compareSnapshot_ = channelRecord(c);
        // The host is told that parameters and program lists changed, since the channel now shows
        // another program.
        plugin_.noteParametersChanged();
        plugin_.noteMidiProgramsChanged();
        return;
    case ParameterId::channelVolume:
        channelVolume(c, steppedValue(value, lastPosition(ParameterId::channelVolume)));
        return;
    case ParameterId::channelPan:
        channelPan(c, steppedValue(value, lastPosition(ParameterId::channelPan)));
        return;
    case ParameterId::maxVoices:
        // The raw value is kept for reading back; the limit is position plus one, so 0 gives one
        // voice and 1 gives lastPosition + 1.
        voiceLimitValue_ = value;
        setVoiceLimit(steppedValue(value, lastPosition(ParameterId::maxVoices)) + 1);
        return;
    default:
        // Any other id is a program parameter of the shown channel; ids it does not accept are
        // dropped there.
        setChannelParameter(c, id, value);
        return;
    }
}

// Only the channel number and voice limit are instrument settings; every other id reads the shown
// channel.
float PellVoices::editorParameter(std::int32_t id) const {
    switch (id) {
    case ParameterId::currentChannel:
        return positionValue(ParameterId::currentChannel, currentChannel_);
    case ParameterId::maxVoices:
        return voiceLimitValue_;
    default:
        return channelParameter(currentChannel_, id);
    }
}

} // namespace Halvern
