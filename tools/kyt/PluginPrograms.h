// The programs a plug-in offers and --program's choice among them. Most plug-ins offer host
// programs, selected by request 2. A multi-timbral instrument may instead keep one host program
// for its whole setup and name a bank of MIDI programs by number past it (request 29): each
// MIDI channel then chooses from that bank by program change. Tarsk does so: one host program,
// 128 MIDI programs shared by its 16 parts.
#pragma once

#include "tools/kyt/PluginHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kyt {

// MIDI program numbers run from 0 to this bound.
constexpr std::int32_t kMidiProgramCount = 128;

struct HostProgram {
    std::string name;
    bool byIndex; // named through request 29 rather than by selecting it
};

// The names of the host programs; leaves the current program as it was.
[[nodiscard]] std::vector<HostProgram> hostPrograms(PluginHost& host);

// The bank of MIDI programs; empty when the plug-in names no program past its host programs.
[[nodiscard]] std::vector<std::string> midiPrograms(PluginHost& host);

struct ProgramChoice {
    std::int32_t number;
    bool midi; // a MIDI program change rather than a host program
};

// text: a number, or a name or part of one (without regard to case). Throws UsageError with
// the plug-in's range, or the programs an unclear name could mean.
[[nodiscard]] ProgramChoice chooseProgram(PluginHost& host, const std::string& text);

} // namespace kyt
