// Writing and reading Tarsk's state blocks byte by byte, so the layout holds on any processor.
#include "synth/engine/BankFormat.h"

#include "synth/engine/ProgramFields.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Halvern::BankFormat {
namespace {

constexpr std::array<char, 4> kBankMagic{'P', 'e', 'l', 'B'};
constexpr std::uint32_t kGlobalMagic = 0x4D6D6167; // "gamM" in memory
constexpr std::uint32_t kTextMagic = 0x78546344;   // "DcTx" in memory
// The switch word sits right after 31 four-byte floats (31 × 4 = 124) and ends at byte 128, where
// the record's field area ends.
constexpr std::size_t kSwitchOffset = 124;

// Global block offsets.
constexpr std::size_t kCurrentChannelAt = 12;
// Each table below holds one 16-bit entry per channel, so with 16 channels they take 32 bytes
// each: programs 16..47, spreads 48..79, volumes 80..111 and pans 112..143, ending at the block's
// 144 bytes.
constexpr std::size_t kVoiceLimitAt = 14;
constexpr std::size_t kProgramsAt = 16;
constexpr std::size_t kSpreadsAt = 48;
constexpr std::size_t kVolumesAt = 80;
constexpr std::size_t kPansAt = 112;

// Least significant byte first, shifting rather than copying memory, so the stored order never
// depends on the processor's byte order.
void put32(std::span<std::byte> out, std::size_t at, std::uint32_t value) noexcept {
    for (std::size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
    }
}

// Keeps only the low 16 bits in two's complement, so -1 is written as FF FF.
void put16(std::span<std::byte> out, std::size_t at, std::int32_t value) noexcept {
    const auto bits = static_cast<std::uint16_t>(value);
    out[at] = static_cast<std::byte>(bits & 0xFF);
    out[at + 1] = static_cast<std::byte>(bits >> 8);
}

std::uint32_t get32(std::span<const std::byte> in, std::size_t at) noexcept {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::to_integer<std::uint32_t>(in[at + i]) << (8 * i);
    }
    return value;
}

// The 16 bits are reinterpreted as signed: FF FF reads back as -1. That is why readGlobalBlock
// checks ranges and masks the results.
std::int32_t get16(std::span<const std::byte> in, std::size_t at) noexcept {
    const auto bits = static_cast<std::uint16_t>(std::to_integer<std::uint16_t>(in[at]) |
                                                 (std::to_integer<std::uint16_t>(in[at + 1]) << 8));
    return static_cast<std::int16_t>(bits);
}

// A zero-terminated name field of 64 bytes; the text keeps at most 63 characters.
void putName(std::span<std::byte> out, std::size_t at, std::string_view name) noexcept {
    // Nothing is written after the text. The caller must have zeroed the field, and copying at
    // most 63 characters leaves the last byte as the terminator.
    const std::size_t length = std::min(name.size(), kRecordNameSize - 1);
    std::memcpy(out.data() + at, name.data(), length);
}

std::string_view getName(std::span<const std::byte> in, std::size_t at) noexcept {
    const char* text = reinterpret_cast<const char*>(in.data() + at);
    // strnlen stops at 63 characters, so a field without a terminator still yields 63 characters
    // and nothing past the field is read.
    return {text, strnlen(text, kRecordNameSize - 1)};
}

} // namespace

void writeRecord(const ProgramRecord& record, RecordBytes out) noexcept {
    // Zeroing first fixes every unused byte and supplies the name's terminator.
    std::fill(out.begin(), out.end(), std::byte{0});
    for (std::size_t i = 0; i < kProgramFields.size(); ++i) {
        // Each float is stored as its raw bit pattern, 4 bytes apart in kProgramFields order.
        put32(out, 4 * i, std::bit_cast<std::uint32_t>(record.*kProgramFields[i].member));
    }
    put32(out, kSwitchOffset, record.switches);
    putName(out, kRecordNameOffset, record.nameText());
}

ProgramRecord readRecord(ConstRecordBytes in) noexcept {
    // A default-constructed record whose fields replace any NaN that is read.
    const ProgramRecord fresh;
    ProgramRecord record;
    for (std::size_t i = 0; i < kProgramFields.size(); ++i) {
        const float value = std::bit_cast<float>(get32(in, 4 * i));
        float ProgramRecord::*member = kProgramFields[i].member;
        // Out-of-range values are clamped, not refused: 1.5 becomes 1 and -0.2 becomes 0, and
        // infinities clamp the same way.
        record.*member = std::isnan(value) ? fresh.*member : std::clamp(value, 0.0f, 1.0f);
    }
    record.switches = get32(in, kSwitchOffset);
    record.rename(getName(in, kRecordNameOffset));
    return record;
}

void writeHeader(std::int32_t hostProgramCount, std::span<std::byte, kHeaderSize> out) noexcept {
    std::memcpy(out.data(), kBankMagic.data(), kBankMagic.size());
    put32(out, 4, kVersion);
    put32(out, 8, static_cast<std::uint32_t>(hostProgramCount));
    put32(out, 12, kRecordSize);
}

bool isBankHeader(std::span<const std::byte, kHeaderSize> in) noexcept {
    return std::memcmp(in.data(), kBankMagic.data(), kBankMagic.size()) == 0 &&
           static_cast<std::int32_t>(get32(in, 4)) > 0;
}

void writeGlobalBlock(const ChannelSetup& setup, std::span<std::byte, kGlobalSize> out) noexcept {
    std::fill(out.begin(), out.end(), std::byte{0});
    put32(out, 0, kGlobalMagic);
    put32(out, 4, kVersion);
    put16(out, kCurrentChannelAt, setup.currentChannel);
    put16(out, kVoiceLimitAt, setup.voiceLimit);
    for (std::size_t c = 0; c < setup.channels.size(); ++c) {
        const ChannelSettings& channel = setup.channels[c];
        put16(out, kProgramsAt + 2 * c, channel.program);
        // The spread goes in the high byte and the output pair in the low two bits. For example,
        // spread 100 and pair 2 give 0x6402.
        put16(out, kSpreadsAt + 2 * c,
              ((channel.spread << 8) & 0xFF00) | (channel.outputPair & kLastOutputPair));
        put16(out, kVolumesAt + 2 * c, channel.volume);
        put16(out, kPansAt + 2 * c, channel.pan);
    }
}

bool hasGlobalMagic(std::span<const std::byte, kGlobalSize> in) noexcept {
    return get32(in, 0) == kGlobalMagic;
}

std::optional<ChannelSetup> readGlobalBlock(std::span<const std::byte, kGlobalSize> in) noexcept {
    ChannelSetup setup;
    setup.currentChannel = get16(in, kCurrentChannelAt);
    if (setup.currentChannel < 0 || setup.currentChannel >= kMidiChannels) {
        return std::nullopt;
    }
    // A stored 0 or a negative value becomes 1, and anything above 64 becomes 64.
    setup.voiceLimit = std::clamp(get16(in, kVoiceLimitAt), 1, kMaxVoiceLimit);
    for (std::size_t c = 0; c < setup.channels.size(); ++c) {
        ChannelSettings& channel = setup.channels[c];
        channel.program = get16(in, kProgramsAt + 2 * c);
        if (channel.program < 0 || channel.program >= kProgramCount) {
            return std::nullopt;
        }
        const std::int32_t spreadAndOutput = get16(in, kSpreadsAt + 2 * c);
        // The mask keeps the spread within 0..127 even when get16 returned a negative value. For
        // example, 0xFF02 reads as -254, which gives spread 127 and pair 2.
        channel.spread = (spreadAndOutput >> 8) & 0x7F;
        channel.outputPair = spreadAndOutput & kLastOutputPair;
        channel.volume = std::clamp(get16(in, kVolumesAt + 2 * c), 0, kLastLevel);
        channel.pan = std::clamp(get16(in, kPansAt + 2 * c), 0, kLastLevel);
    }
    return setup;
}

void writeTextBlock(std::string_view hostProgramName,
                    std::span<std::byte, kTextSize> out) noexcept {
    std::fill(out.begin(), out.end(), std::byte{0});
    put32(out, 0, kTextMagic);
    putName(out, kTextNameOffset, hostProgramName);
}

bool readTextBlock(std::span<const std::byte, kTextSize> in,
                   std::span<char, kRecordNameSize> name) noexcept {
    // Returning here leaves name as it was.
    if (get32(in, 0) != kTextMagic) {
        return false;
    }
    const std::string_view text = getName(in, kTextNameOffset);
    // Clearing first removes earlier contents; since text holds at most 63 characters, the last
    // byte stays a terminator.
    std::fill(name.begin(), name.end(), '\0');
    std::copy(text.begin(), text.end(), name.begin());
    return true;
}

// The small allowance keeps a value read from step n (n / 127, not exact in binary) on step n.
std::int32_t levelSteps(double value) noexcept {
    // Written as a negated comparison so that NaN, zero and negative values all give step 0.
    if (!(value > 0.0)) {
        return 0;
    }
    // For example, 64/127 times 127 can land just below 64 and would truncate to 63; the allowance
    // keeps it on 64. Values above 1 stop at 127.
    return std::min(static_cast<std::int32_t>(value * kLastLevel + 1e-6), kLastLevel);
}

double levelValue(std::int32_t steps) noexcept {
    // Steps outside 0..127 are clamped first, so 200 gives 1.0 and -5 gives 0.0.
    return static_cast<double>(std::clamp(steps, 0, kLastLevel)) / kLastLevel;
}

float voiceLimitValue(std::int32_t storedLimit) noexcept {
    if (storedLimit <= 1) {
        return 0.0f;
    }
    if (storedLimit >= kMaxVoiceLimit) {
        return 1.0f;
    }
    // Linear over the limits 1..64: a stored 33 gives 32/63, about 0.508.
    return static_cast<float>(storedLimit - 1) / static_cast<float>(kMaxVoiceLimit - 1);
}

} // namespace Halvern::BankFormat
