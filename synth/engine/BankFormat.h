// Tarsk's state blocks as hosts store them: a bank (all 128 programs with the channel settings
// and the host program name) and a single program. Little-endian throughout; the factory bank
// inside the library uses the bank layout followed by 16 zero bytes.
#pragma once

#include "synth/engine/ProgramRecord.h"
#include "voicer/Voicer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Halvern::BankFormat {

inline constexpr std::int32_t kProgramCount = 128;
inline constexpr std::int32_t kVersion = 1;

inline constexpr std::size_t kRecordSize = 512;
inline constexpr std::size_t kRecordFieldsSize = 128; // 31 floats and the switch word
inline constexpr std::size_t kRecordNameOffset = 448;

inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kGlobalOffset = kHeaderSize;
inline constexpr std::size_t kGlobalSize = 144;
inline constexpr std::size_t kProgramsOffset = kGlobalOffset + kGlobalSize;
inline constexpr std::size_t kTextOffset = kProgramsOffset + kProgramCount * kRecordSize;
inline constexpr std::size_t kTextSize = 132;
inline constexpr std::size_t kTextNameOffset = 68;
inline constexpr std::size_t kBankSize = kTextOffset + kTextSize;
inline constexpr std::size_t kFactoryBankSize = kBankSize + 16;
static_assert(kBankSize == 65828 && kFactoryBankSize == 65844);

// The resource the factory bank travels in.
inline constexpr const char* kFactoryBankType = "KytBinary";
inline constexpr std::uint16_t kFactoryBankNumber = 129;

inline constexpr std::int32_t kMaxVoiceLimit = 64;
inline constexpr std::int32_t kLastOutputPair = 3;
inline constexpr std::int32_t kLastLevel = 127; // volumes, pans and spreads are stored as 0..127

// One channel's settings in the units the bank stores.
struct ChannelSettings {
    std::int32_t program = 0;    // 0..127
    std::int32_t outputPair = 0; // 0..3
    std::int32_t spread = 0;     // 0..127
    std::int32_t volume = 0;     // 0..127
    std::int32_t pan = 0;        // 0..127

    bool operator==(const ChannelSettings&) const = default;
};

// The global block: every channel's settings, the editor's current channel and the voice limit.
struct ChannelSetup {
    std::int32_t currentChannel = 0; // 0..15
    std::int32_t voiceLimit = 32;    // 1..64; a stored 0 means 1
    std::array<ChannelSettings, kMidiChannels> channels{};

    bool operator==(const ChannelSetup&) const = default;
};

using RecordBytes = std::span<std::byte, kRecordSize>;
using ConstRecordBytes = std::span<const std::byte, kRecordSize>;

// Zeroes the 512 bytes, then writes the 32 fields and the name.
void writeRecord(const ProgramRecord& record, RecordBytes out) noexcept;
// Every setting is brought into 0..1 (a NaN takes the fresh program's value) so no loaded bank
// can drive a voice outside its ranges; a name without a terminator keeps 63 characters.
[[nodiscard]] ProgramRecord readRecord(ConstRecordBytes in) noexcept;

// The bank header: magic, version, the host's program count and the record size.
void writeHeader(std::int32_t hostProgramCount, std::span<std::byte, kHeaderSize> out) noexcept;
// The magic matches and the version is above 0.
[[nodiscard]] bool isBankHeader(std::span<const std::byte, kHeaderSize> in) noexcept;

void writeGlobalBlock(const ChannelSetup& setup, std::span<std::byte, kGlobalSize> out) noexcept;
[[nodiscard]] bool hasGlobalMagic(std::span<const std::byte, kGlobalSize> in) noexcept;
// Nothing when a channel's program lies outside 0..127 or the current channel outside 0..15:
// such a block is refused rather than used as an index. Call only when hasGlobalMagic.
[[nodiscard]] std::optional<ChannelSetup>
readGlobalBlock(std::span<const std::byte, kGlobalSize> in) noexcept;

void writeTextBlock(std::string_view hostProgramName, std::span<std::byte, kTextSize> out) noexcept;
// Copies the host program name (cut to 63 characters) into name; false, with name untouched,
// when the magic differs.
[[nodiscard]] bool readTextBlock(std::span<const std::byte, kTextSize> in,
                                 std::span<char, kRecordNameSize> name) noexcept;

// Conversions between the engine's 0..1 values and the stored steps: truncation, as the format
// has always written them, kept on a stored step when a value read from one is written again.
[[nodiscard]] std::int32_t levelSteps(double value) noexcept;
[[nodiscard]] double levelValue(std::int32_t steps) noexcept;
// The voice-limit parameter value that gives back a stored limit: 0 for a limit of 1 or less.
[[nodiscard]] float voiceLimitValue(std::int32_t storedLimit) noexcept;

} // namespace Halvern::BankFormat
