// Running status: the status stays after each complete message.
#include "voicer/MidiParser.h"

std::optional<MidiMessage> MidiParser::take(std::int32_t byte, std::int32_t delta) noexcept {
    byte &= 0xFF;
    // A status byte only records the kind, the channel and the delta; its data bytes follow.
    if (byte >= 0x80) {
        delta_ = delta;
        status_ = byte & 0xF0;
        channel_ = byte & 0x0F;
        dataCount_ = 0;
        return std::nullopt;
    }
    switch (status_) {
    case MidiStatus::kNoteOff:
    case MidiStatus::kNoteOn:
    case MidiStatus::kController:
    case MidiStatus::kPitchBend:
        // The first data byte is held. The second completes the message and resets the count, so
        // 0x90 3C 64 3E 64 gives two note-ons.
        if (dataCount_ == 0) {
            first_ = byte;
            dataCount_ = 1;
            return std::nullopt;
        }
        dataCount_ = 0;
        return MidiMessage{status_, channel_, first_, byte, delta_};
    case MidiStatus::kProgram:
    case MidiStatus::kPressure:
        return MidiMessage{status_, channel_, byte, 0, delta_};
    default:
        // No usable status: data bytes keep being dropped until the next status byte.
        status_ = kNoStatus;
        dataCount_ = 0;
        return std::nullopt;
    }
}
