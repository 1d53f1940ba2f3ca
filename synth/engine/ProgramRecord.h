// One synthesizer program: 31 sound settings, a word of switch bits and a name, laid out as the
// bank stores it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Halvern {

// Bits of ProgramRecord::switches; every other bit stays 0.
namespace ProgramSwitch {
inline constexpr std::uint32_t oscModulation = 0x1;      // oscillator 3 and noise modulate pitch
inline constexpr std::uint32_t osc3Control = 0x2;        // oscillator 3 follows the keyboard
inline constexpr std::uint32_t noiseColor = 0x80;        // pink noise instead of white
inline constexpr std::uint32_t filterModulation = 0x100; // oscillator 3 and noise modulate cutoff
inline constexpr std::uint32_t keyboard1 = 0x200;        // cutoff follows a third of the keyboard
inline constexpr std::uint32_t keyboard2 = 0x400;        // cutoff follows two thirds
inline constexpr std::uint32_t monoPoly = 0x800;         // one voice at a time on the channel
inline constexpr std::uint32_t adsrRelease = 0x1000;     // release follows the amplifier decay
inline constexpr std::uint32_t twoOrFourPole = 0x2000;   // 4-pole filter instead of 2-pole
} // namespace ProgramSwitch

inline constexpr std::size_t kRecordNameSize = 64;

// Every setting is 0..1. A fresh record is the sound every program has before a bank loads.
struct ProgramRecord {
    float tune = 0.5f;
    float glide = 0.0f;
    float modmix = 0.0f;
    float bendRange = 2.0f / 12.0f;
    float osc1Frequency = 0.5f; // no parameter writes it
    float osc1Volume = 0.75f;
    float osc1Range = 0.4f;
    float osc1Wave = 1.0f;
    float osc2Frequency = 0.52f;
    float osc2Volume = 0.75f;
    float osc2Range = 0.4f;
    float osc2Wave = 0.8f;
    float osc3Frequency = 0.48f;
    float osc3Volume = 0.0f;
    float osc3Range = 0.6f;
    float osc3Wave = 0.0f;
    float spread = 0.0f;
    float noiseVolume = 0.0f;
    float cutoff = 0.5f;
    float resonance = 0.5f;
    float filterAmount = 0.5f;
    float filterAttack = 0.0f;
    float filterDecay = 0.25f;
    float filterSustain = 0.5f;
    float filterReserved = 0.0f;
    float filterVelocity = 0.2f;
    float ampAttack = 0.0f;
    float ampDecay = 0.0f;
    float ampSustain = 1.0f;
    float ampReserved = 0.0f;
    float ampVelocity = 0.5f;
    std::uint32_t switches = ProgramSwitch::oscModulation;
    char name[kRecordNameSize] = "Default"; // zero-terminated, zeros after the text

    [[nodiscard]] bool hasSwitch(std::uint32_t bit) const noexcept { return (switches & bit) != 0; }
    void setSwitch(std::uint32_t bit, bool on) noexcept {
        switches = on ? (switches | bit) : (switches & ~bit);
    }

    // The name, read no further than the field even when a loaded bank left no terminator.
    [[nodiscard]] std::string_view nameText() const noexcept {
        return {name, strnlen(name, sizeof name)};
    }
    // Keeps at most 63 characters. The text may be this record's own name.
    void rename(std::string_view text) noexcept {
        const std::size_t length = std::min(text.size(), sizeof name - 1);
        std::memmove(name, text.data(), length);
        std::fill(name + length, name + sizeof name, '\0');
    }
};

// The bank format stores the 32 fields at offsets 0..127 and the name right after them.
static_assert(sizeof(ProgramRecord) == 192);
static_assert(offsetof(ProgramRecord, switches) == 124);
static_assert(offsetof(ProgramRecord, name) == 128);

} // namespace Halvern
