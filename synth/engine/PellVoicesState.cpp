// The engine's side of the state blocks: its channel settings in bank units, and programs
// arriving from a bank or a program block.
#include "synth/engine/PellVoices.h"

namespace Halvern {

BankFormat::ChannelSetup PellVoices::channelSetup() const {
    BankFormat::ChannelSetup setup;
    setup.currentChannel = currentChannel_;
    // The limit in force, so a saved song plays back with the polyphony it was made with.
    setup.voiceLimit = voiceLimit();
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        BankFormat::ChannelSettings& stored = setup.channels[c];
        stored.program = programOfChannel_[c];
        stored.outputPair = channels[c].outputPair;
        stored.spread = BankFormat::levelSteps(channels[c].spread);
        stored.volume = BankFormat::levelSteps(channels[c].volume);
        stored.pan = BankFormat::levelSteps(channels[c].pan);
    }
    return setup;
}

void PellVoices::applyChannelSetup(const BankFormat::ChannelSetup& setup) {
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        const BankFormat::ChannelSettings& stored = setup.channels[c];
        programOfChannel_[c] = stored.program;
        // The host learns the loaded programs the way it learns MIDI program changes.
        channels[c].program = static_cast<std::int16_t>(stored.program);
        channels[c].outputPair = static_cast<std::int16_t>(stored.outputPair);
        outputValue_[c] = static_cast<float>(stored.outputPair) / BankFormat::kLastOutputPair;
        channels[c].spread = BankFormat::levelValue(stored.spread);
        channels[c].volume = BankFormat::levelValue(stored.volume);
        channels[c].pan = BankFormat::levelValue(stored.pan);
    }
    currentChannel_ = setup.currentChannel;
    setEditorParameter(ParameterId::maxVoices, BankFormat::voiceLimitValue(setup.voiceLimit));
}

void PellVoices::loadProgram(std::int32_t index, const ProgramRecord& record) {
    if (index < 0 || index >= kProgramCount) {
        return;
    }
    programs_[index] = record;
    renameProgram(index, programs_[index].nameText());
    // Voices of the program hold coefficients of the old values, so every channel that plays
    // it starts afresh, not only the one the editor shows.
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        if (c != currentChannel_ && programOfChannel_[c] == index) {
            channelNotesOff(c, true);
            loadChannelSettings(c);
        }
    }
    if (programOfChannel_[currentChannel_] == index) {
        refreshChannel(false);
        compareSnapshot_ = channelRecord(currentChannel_);
    }
}

} // namespace Halvern
