// The running-status MIDI parser: bytes in, whole channel messages out.
#pragma once

#include <cstdint>
#include <optional>

// Status bytes without their channel.
namespace MidiStatus {
inline constexpr std::int32_t kNoteOff = 0x80;
inline constexpr std::int32_t kNoteOn = 0x90;
inline constexpr std::int32_t kController = 0xB0;
inline constexpr std::int32_t kProgram = 0xC0;
inline constexpr std::int32_t kPressure = 0xD0;
inline constexpr std::int32_t kPitchBend = 0xE0;
} // namespace MidiStatus

struct MidiMessage {
    std::int32_t status = 0;  // a MidiStatus kind
    std::int32_t channel = 0; // 0..15
    std::int32_t first = 0;   // 0..127
    std::int32_t second = 0;  // 0..127; 0 for program change and channel pressure
    std::int32_t delta = 0;   // the frame offset that came with the status byte
};

// Data bytes after a complete message form the next one with the same status (running
// status). Data bytes with no usable status (none yet, poly pressure, system messages) are
// dropped until the next status byte.
class MidiParser {
public:
    // byte is taken as 0..255; delta counts only for a status byte.
    [[nodiscard]] std::optional<MidiMessage> take(std::int32_t byte, std::int32_t delta) noexcept;

private:
    static constexpr std::int32_t kNoStatus = 0;

    std::int32_t status_ = kNoStatus;
    std::int32_t channel_ = 0;
    std::int32_t first_ = 0;
    std::int32_t dataCount_ = 0;
    std::int32_t delta_ = 0;
};
