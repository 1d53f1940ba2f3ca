// The synthesizer's parameter ids: what each of the 37 program parameters writes, what else a
// write does, the title the host shows and the MIDI controller that reaches it; then the ids of
// the channel and instrument settings the editor alone uses.
#pragma once

#include "synth/engine/ProgramRecord.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace Halvern {

// Editor control tags are these ids; the host sees ids 0..36 of every channel as
// channel * kProgramParameterCount + id.
namespace ParameterId {
inline constexpr std::int32_t tune = 0;
inline constexpr std::int32_t glide = 1;
inline constexpr std::int32_t modmix = 2;
inline constexpr std::int32_t range1 = 3;
inline constexpr std::int32_t range2 = 4;
inline constexpr std::int32_t range3 = 5;
inline constexpr std::int32_t osc2 = 6;
inline constexpr std::int32_t osc3 = 7;
inline constexpr std::int32_t wave1 = 8;
inline constexpr std::int32_t wave2 = 9;
inline constexpr std::int32_t wave3 = 10;
inline constexpr std::int32_t mix1 = 11;
inline constexpr std::int32_t mix2 = 12;
inline constexpr std::int32_t mix3 = 13;
inline constexpr std::int32_t spread = 14;
inline constexpr std::int32_t noise = 15;
inline constexpr std::int32_t cutoff = 16;
inline constexpr std::int32_t q = 17;
inline constexpr std::int32_t filterAmount = 18;
inline constexpr std::int32_t filterAttack = 19;
inline constexpr std::int32_t filterDecay = 20;
inline constexpr std::int32_t filterSustain = 21;
inline constexpr std::int32_t filterVelocity = 22;
inline constexpr std::int32_t vcaAttack = 23;
inline constexpr std::int32_t vcaDecay = 24;
inline constexpr std::int32_t vcaSustain = 25;
inline constexpr std::int32_t vcaVelocity = 26;
inline constexpr std::int32_t bendRange = 27;
inline constexpr std::int32_t oscModulation = 28;
inline constexpr std::int32_t osc3Control = 29;
inline constexpr std::int32_t noiseColor = 30;
inline constexpr std::int32_t filterModulation = 31;
inline constexpr std::int32_t keyboard1 = 32;
inline constexpr std::int32_t keyboard2 = 33;
inline constexpr std::int32_t adsrRelease = 34;
inline constexpr std::int32_t monoPoly = 35;
inline constexpr std::int32_t twoOrFourPole = 36;
// 37 has no meaning.
inline constexpr std::int32_t currentChannel = 38;
inline constexpr std::int32_t copy = 39;
inline constexpr std::int32_t paste = 40;
inline constexpr std::int32_t compare = 41;
inline constexpr std::int32_t channelOutput = 42;
inline constexpr std::int32_t channelProgram = 43;
inline constexpr std::int32_t channelVolume = 44;
inline constexpr std::int32_t channelPan = 45;
inline constexpr std::int32_t maxVoices = 46;
} // namespace ParameterId

inline constexpr std::int32_t kProgramParameterCount = 37;

// What a write does besides storing the value.
enum class WriteEffect {
    none,
    pitchUpdate,      // every sounding voice of the program
    modulationUpdate, // every sounding voice of the program
    fullUpdate,       // every sounding voice of the program
    channelSpread,    // the channel's spread, heard by the channel's voices
    filterLevel,      // the channel's filter envelope level := value^2 / 2
    filterAttack,     // the channel's filter envelope
    filterDecay,
    filterSustain,
    ampAttack, // the channel's amplifier envelope
    ampDecay,  // and, while the release switch is on, both releases
    ampSustain,
    releaseSwitch, // both releases follow the amplifier decay, or 0.1; then a full update
    monoSwitch,    // the channel's mono mode and mono list; then a full update
};

inline constexpr std::int32_t kNoController = -1;

struct ProgramParameter {
    std::string_view title;      // 8 characters
    float ProgramRecord::*field; // a continuous setting, or null for a switch
    std::uint32_t switchBit;     // a switch, or 0
    WriteEffect effect;
    std::int32_t controller; // the MIDI controller that writes it
};

inline constexpr std::array<ProgramParameter, kProgramParameterCount> kProgramParameters{{
    {"  Tune  ", &ProgramRecord::tune, 0, WriteEffect::pitchUpdate, 9},
    {" Glide  ", &ProgramRecord::glide, 0, WriteEffect::none, 5},
    {"ModMix  ", &ProgramRecord::modmix, 0, WriteEffect::modulationUpdate, 35},
    {"O1Range ", &ProgramRecord::osc1Range, 0, WriteEffect::pitchUpdate, 28},
    {"O2Range ", &ProgramRecord::osc2Range, 0, WriteEffect::pitchUpdate, 29},
    {"O3Range ", &ProgramRecord::osc3Range, 0, WriteEffect::pitchUpdate, 30},
    {" O2Freq ", &ProgramRecord::osc2Frequency, 0, WriteEffect::pitchUpdate, 31},
    {" O3Freq ", &ProgramRecord::osc3Frequency, 0, WriteEffect::pitchUpdate, 33},
    {" O1Wave ", &ProgramRecord::osc1Wave, 0, WriteEffect::fullUpdate, 24},
    {" O2Wave ", &ProgramRecord::osc2Wave, 0, WriteEffect::fullUpdate, 25},
    {" O3Wave ", &ProgramRecord::osc3Wave, 0, WriteEffect::fullUpdate, 26},
    {" O1Vol  ", &ProgramRecord::osc1Volume, 0, WriteEffect::fullUpdate, 20},
    {" O2Vol  ", &ProgramRecord::osc2Volume, 0, WriteEffect::fullUpdate, 21},
    {" O3Vol  ", &ProgramRecord::osc3Volume, 0, WriteEffect::fullUpdate, 22},
    {" Spread ", &ProgramRecord::spread, 0, WriteEffect::channelSpread, 44},
    {"NoiseVol", &ProgramRecord::noiseVolume, 0, WriteEffect::fullUpdate, 23},
    {" Cutoff ", &ProgramRecord::cutoff, 0, WriteEffect::fullUpdate, 74},
    {" Reson  ", &ProgramRecord::resonance, 0, WriteEffect::fullUpdate, 71},
    {" Amount ", &ProgramRecord::filterAmount, 0, WriteEffect::filterLevel, 18},
    {"VcfAttck", &ProgramRecord::filterAttack, 0, WriteEffect::filterAttack, 37},
    {"VcfDecay", &ProgramRecord::filterDecay, 0, WriteEffect::filterDecay, 38},
    {"VcfSustn", &ProgramRecord::filterSustain, 0, WriteEffect::filterSustain, 39},
    {"VcfVelo ", &ProgramRecord::filterVelocity, 0, WriteEffect::none, 15},
    {"VcaAttck", &ProgramRecord::ampAttack, 0, WriteEffect::ampAttack, 40},
    {"VcaDecay", &ProgramRecord::ampDecay, 0, WriteEffect::ampDecay, 41},
    {"VcaSustn", &ProgramRecord::ampSustain, 0, WriteEffect::ampSustain, 42},
    {"VcaVelo ", &ProgramRecord::ampVelocity, 0, WriteEffect::fullUpdate, 19},
    {"BendRnge", &ProgramRecord::bendRange, 0, WriteEffect::none, kNoController},
    {" OscMod ", nullptr, ProgramSwitch::oscModulation, WriteEffect::modulationUpdate, 34},
    {"O3Contrl", nullptr, ProgramSwitch::osc3Control, WriteEffect::fullUpdate, 36},
    {"NoiseCol", nullptr, ProgramSwitch::noiseColor, WriteEffect::fullUpdate, 27},
    {" VcfMod ", nullptr, ProgramSwitch::filterModulation, WriteEffect::modulationUpdate, 12},
    {"VcfKey1 ", nullptr, ProgramSwitch::keyboard1, WriteEffect::fullUpdate, 13},
    {"VcfKey2 ", nullptr, ProgramSwitch::keyboard2, WriteEffect::fullUpdate, 14},
    {"Release ", nullptr, ProgramSwitch::adsrRelease, WriteEffect::releaseSwitch, 43},
    {"MonoPoly", nullptr, ProgramSwitch::monoPoly, WriteEffect::monoSwitch, 126},
    {"2or4Pole", nullptr, ProgramSwitch::twoOrFourPole, WriteEffect::fullUpdate, 11},
}};

// The program parameter each MIDI controller writes, or -1.
inline constexpr std::array<std::int8_t, 128> kControllerParameters = [] {
    std::array<std::int8_t, 128> map{};
    map.fill(-1);
    for (std::int32_t id = 0; id < kProgramParameterCount; ++id) {
        if (kProgramParameters[id].controller != kNoController) {
            map[kProgramParameters[id].controller] = static_cast<std::int8_t>(id);
        }
    }
    return map;
}();

// Every write is clamped to 0..1 first. NaN is kept as it is, so callers can refuse it.
[[nodiscard]] inline float clampParameter(float value) noexcept {
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// A 0..1 value on a scale of positions 0..steps, rounded up (0.99999 short of a whole step), so a
// value read back as position / steps selects that same position again.
[[nodiscard]] inline std::int32_t steppedValue(float value, std::int32_t steps) noexcept {
    if (value >= 1.0f) {
        return steps;
    }
    if (!(value > 0.0f)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::floor(0.99999 + steps * static_cast<double>(value)));
}

} // namespace Halvern
