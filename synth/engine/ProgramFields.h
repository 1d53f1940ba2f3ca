// The fields of a program in their stored order, with the names a bank's text source gives them.
#pragma once

#include "synth/engine/ProgramRecord.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Halvern {

// Pairs a name from a bank's text source with the program member it reads or writes.
struct ProgramField {
    std::string_view name; // empty for the two reserved fields, which always hold 0
    // Points into ProgramRecord, so one table serves reading and writing any record.
    float ProgramRecord::*member;
};

// Entries follow ProgramRecord's floats in declaration order, that is the stored order at offsets
// 0..120, with switches and name after them; this order differs from the parameter ids, e.g.
// bend.range is the fourth field but parameter 27.
inline constexpr std::array<ProgramField, 31> kProgramFields{{
    {"tune", &ProgramRecord::tune},
    {"glide", &ProgramRecord::glide},
    {"modmix", &ProgramRecord::modmix},
    {"bend.range", &ProgramRecord::bendRange},
    {"osc1.frequency", &ProgramRecord::osc1Frequency},
    {"osc1.volume", &ProgramRecord::osc1Volume},
    {"osc1.range", &ProgramRecord::osc1Range},
    {"osc1.wave", &ProgramRecord::osc1Wave},
    {"osc2.frequency", &ProgramRecord::osc2Frequency},
    {"osc2.volume", &ProgramRecord::osc2Volume},
    {"osc2.range", &ProgramRecord::osc2Range},
    {"osc2.wave", &ProgramRecord::osc2Wave},
    {"osc3.frequency", &ProgramRecord::osc3Frequency},
    {"osc3.volume", &ProgramRecord::osc3Volume},
    {"osc3.range", &ProgramRecord::osc3Range},
    {"osc3.wave", &ProgramRecord::osc3Wave},
    {"spread", &ProgramRecord::spread},
    {"noise.volume", &ProgramRecord::noiseVolume},
    {"cutoff", &ProgramRecord::cutoff},
    {"resonance", &ProgramRecord::resonance},
    {"filter.amount", &ProgramRecord::filterAmount},
    {"filter.attack", &ProgramRecord::filterAttack},
    {"filter.decay", &ProgramRecord::filterDecay},
    {"filter.sustain", &ProgramRecord::filterSustain},
    {"", &ProgramRecord::filterReserved},
    {"filter.velocity", &ProgramRecord::filterVelocity},
    {"amp.attack", &ProgramRecord::ampAttack},
    {"amp.decay", &ProgramRecord::ampDecay},
    {"amp.sustain", &ProgramRecord::ampSustain},
    {"", &ProgramRecord::ampReserved},
    {"amp.velocity", &ProgramRecord::ampVelocity},
}};

// Names one bit of ProgramRecord::switches for a bank's text source.
struct ProgramSwitchName {
    std::string_view name;
    std::uint32_t bit;
};

// One entry for each of the nine ProgramSwitch bits, in increasing bit order, so
// release.follows.decay comes after mono here although its parameter id 34 precedes MonoPoly's 35.
inline constexpr std::array<ProgramSwitchName, 9> kProgramSwitchNames{{
    {"osc.modulation", ProgramSwitch::oscModulation},
    {"osc3.keyboard", ProgramSwitch::osc3Control},
    {"noise.pink", ProgramSwitch::noiseColor},
    {"filter.modulation", ProgramSwitch::filterModulation},
    {"keyboard.1", ProgramSwitch::keyboard1},
    {"keyboard.2", ProgramSwitch::keyboard2},
    {"mono", ProgramSwitch::monoPoly},
    {"release.follows.decay", ProgramSwitch::adsrRelease},
    {"four.pole", ProgramSwitch::twoOrFourPole},
}};

} // namespace Halvern
