// The synthesizer's parameter table: for each of the 37 program parameters what it writes, what
// else a write does, its title, unit, value text, default, positions and the MIDI controller
// that reaches it; then the channel and instrument settings the editor alone uses, and the maths
// between 0..1 values and positions that the engine, the plug-in, the editor and the tools share.
#pragma once

#include "synth/engine/BankFormat.h"
#include "synth/engine/ProgramRecord.h"
#include "voicer/Voicer.h"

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

// The six positions of a range or wave selector.
inline constexpr std::int32_t kSelectorPositions = 6;
inline constexpr std::int32_t kSwitchPositions = 2;
inline constexpr std::int32_t kContinuous = 0;

struct ProgramParameter {
    std::string_view title;      // what the host's title request answers: 8 characters, padded
    float ProgramRecord::*field; // a continuous or selector setting, or null for a switch
    std::uint32_t switchBit;     // a switch, or 0
    std::int32_t positions;      // kSelectorPositions, kSwitchPositions or kContinuous
    WriteEffect effect;
    std::int32_t controller; // the MIDI controller that writes it
};

inline constexpr std::array<ProgramParameter, kProgramParameterCount> kProgramParameters{{
    {"  Tune  ", &ProgramRecord::tune, 0, kContinuous, WriteEffect::pitchUpdate, 9},
    {" Glide  ", &ProgramRecord::glide, 0, kContinuous, WriteEffect::none, 5},
    {"ModMix  ", &ProgramRecord::modmix, 0, kContinuous, WriteEffect::modulationUpdate, 35},
    {"O1Range ", &ProgramRecord::osc1Range, 0, kSelectorPositions, WriteEffect::pitchUpdate, 28},
    {"O2Range ", &ProgramRecord::osc2Range, 0, kSelectorPositions, WriteEffect::pitchUpdate, 29},
    {"O3Range ", &ProgramRecord::osc3Range, 0, kSelectorPositions, WriteEffect::pitchUpdate, 30},
    {" O2Freq ", &ProgramRecord::osc2Frequency, 0, kContinuous, WriteEffect::pitchUpdate, 31},
    {" O3Freq ", &ProgramRecord::osc3Frequency, 0, kContinuous, WriteEffect::pitchUpdate, 33},
    {" O1Wave ", &ProgramRecord::osc1Wave, 0, kSelectorPositions, WriteEffect::fullUpdate, 24},
    {" O2Wave ", &ProgramRecord::osc2Wave, 0, kSelectorPositions, WriteEffect::fullUpdate, 25},
    {" O3Wave ", &ProgramRecord::osc3Wave, 0, kSelectorPositions, WriteEffect::fullUpdate, 26},
    {" O1Vol  ", &ProgramRecord::osc1Volume, 0, kContinuous, WriteEffect::fullUpdate, 20},
    {" O2Vol  ", &ProgramRecord::osc2Volume, 0, kContinuous, WriteEffect::fullUpdate, 21},
    {" O3Vol  ", &ProgramRecord::osc3Volume, 0, kContinuous, WriteEffect::fullUpdate, 22},
    {" Spread ", &ProgramRecord::spread, 0, kContinuous, WriteEffect::channelSpread, 44},
    {"NoiseVol", &ProgramRecord::noiseVolume, 0, kContinuous, WriteEffect::fullUpdate, 23},
    {" Cutoff ", &ProgramRecord::cutoff, 0, kContinuous, WriteEffect::fullUpdate, 74},
    {" Reson  ", &ProgramRecord::resonance, 0, kContinuous, WriteEffect::fullUpdate, 71},
    {" Amount ", &ProgramRecord::filterAmount, 0, kContinuous, WriteEffect::filterLevel, 18},
    {"VcfAttck", &ProgramRecord::filterAttack, 0, kContinuous, WriteEffect::filterAttack, 37},
    {"VcfDecay", &ProgramRecord::filterDecay, 0, kContinuous, WriteEffect::filterDecay, 38},
    {"VcfSustn", &ProgramRecord::filterSustain, 0, kContinuous, WriteEffect::filterSustain, 39},
    {"VcfVelo ", &ProgramRecord::filterVelocity, 0, kContinuous, WriteEffect::none, 15},
    {"VcaAttck", &ProgramRecord::ampAttack, 0, kContinuous, WriteEffect::ampAttack, 40},
    {"VcaDecay", &ProgramRecord::ampDecay, 0, kContinuous, WriteEffect::ampDecay, 41},
    {"VcaSustn", &ProgramRecord::ampSustain, 0, kContinuous, WriteEffect::ampSustain, 42},
    {"VcaVelo ", &ProgramRecord::ampVelocity, 0, kContinuous, WriteEffect::fullUpdate, 19},
    {"BendRnge", &ProgramRecord::bendRange, 0, kContinuous, WriteEffect::none, kNoController},
    {" OscMod ", nullptr, ProgramSwitch::oscModulation, kSwitchPositions,
     WriteEffect::modulationUpdate, 34},
    {"O3Contrl", nullptr, ProgramSwitch::osc3Control, kSwitchPositions, WriteEffect::fullUpdate,
     36},
    {"NoiseCol", nullptr, ProgramSwitch::noiseColor, kSwitchPositions, WriteEffect::fullUpdate, 27},
    {" VcfMod ", nullptr, ProgramSwitch::filterModulation, kSwitchPositions,
     WriteEffect::modulationUpdate, 12},
    {"VcfKey1 ", nullptr, ProgramSwitch::keyboard1, kSwitchPositions, WriteEffect::fullUpdate, 13},
    {"VcfKey2 ", nullptr, ProgramSwitch::keyboard2, kSwitchPositions, WriteEffect::fullUpdate, 14},
    {"Release ", nullptr, ProgramSwitch::adsrRelease, kSwitchPositions, WriteEffect::releaseSwitch,
     43},
    {"MonoPoly", nullptr, ProgramSwitch::monoPoly, kSwitchPositions, WriteEffect::monoSwitch, 126},
    {"2or4Pole", nullptr, ProgramSwitch::twoOrFourPole, kSwitchPositions, WriteEffect::fullUpdate,
     11},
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

// A program parameter's title without the padding hosts get: the name documents and port lists
// show.
[[nodiscard]] constexpr std::string_view parameterName(std::int32_t id) noexcept {
    std::string_view title = kProgramParameters[id].title;
    const std::size_t first = title.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

// Every write is clamped to 0..1 first. NaN is kept as it is, so callers can refuse it.
[[nodiscard]] constexpr float clampParameter(float value) noexcept {
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// The channel and instrument settings the editor steps through and shows as numbers
// 1..positions; the bank stores them as positions 0..positions - 1 (the voice limit as 1..64).
struct EditorSetting {
    std::int32_t id;
    std::int32_t positions;
};

inline constexpr std::array<EditorSetting, 6> kEditorSettings{{
    {ParameterId::currentChannel, kMidiChannels},
    {ParameterId::channelOutput, BankFormat::kLastOutputPair + 1},
    {ParameterId::channelProgram, BankFormat::kProgramCount},
    {ParameterId::channelVolume, BankFormat::kLastLevel + 1},
    {ParameterId::channelPan, BankFormat::kLastLevel + 1},
    {ParameterId::maxVoices, BankFormat::kMaxVoiceLimit},
}};

// The positions of a program parameter or editor setting; kContinuous for any other id.
[[nodiscard]] constexpr std::int32_t positionsOf(std::int32_t id) noexcept {
    if (id >= 0 && id < kProgramParameterCount) {
        return kProgramParameters[id].positions;
    }
    for (const EditorSetting& setting : kEditorSettings) {
        if (setting.id == id) {
            return setting.positions;
        }
    }
    return kContinuous;
}

// The highest position of a stepped id; the value 1 selects it.
[[nodiscard]] constexpr std::int32_t lastPosition(std::int32_t id) noexcept {
    return positionsOf(id) - 1;
}

// The value program parameter id 0..36 holds before a bank loads.
[[nodiscard]] constexpr float defaultValue(std::int32_t id) noexcept {
    const ProgramRecord fresh;
    const ProgramParameter& parameter = kProgramParameters[id];
    if (parameter.field == nullptr) {
        return fresh.hasSwitch(parameter.switchBit) ? 1.0f : 0.0f;
    }
    return fresh.*parameter.field;
}

// The position a selector or switch (program parameter id) takes for a value, as the engine
// reads it: a selector value just below a step keeps the lower position, and a switch is on for
// every clamped value but exactly 0 (NaN included).
[[nodiscard]] constexpr std::int32_t selectedPosition(std::int32_t id, float value) noexcept {
    if (kProgramParameters[id].positions == kSwitchPositions) {
        return clampParameter(value) != 0.0f ? 1 : 0;
    }
    const std::int32_t last = lastPosition(id);
    const double x = static_cast<double>(value) * last;
    if (!(x > 0.0)) {
        return 0;
    }
    return x >= last ? last : static_cast<std::int32_t>(x);
}

// The value a stepped id reads back for a position, which selects that position again.
[[nodiscard]] constexpr float positionValue(std::int32_t id, std::int32_t position) noexcept {
    return static_cast<float>(position) / static_cast<float>(lastPosition(id));
}

// What the host's label and display requests answer for every parameter and value: a single
// blank. The panel prints each scale, so hosts are given the titles alone.
[[nodiscard]] constexpr std::string_view parameterUnit(std::int32_t) noexcept {
    return " ";
}
[[nodiscard]] constexpr std::string_view parameterValueText(std::int32_t, float) noexcept {
    return " ";
}

// A 0..1 value on a scale of positions 0..steps, rounded up (0.99999 short of a whole step), so a
// value read back as position / steps selects that same position again. The editor settings
// step this way.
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
