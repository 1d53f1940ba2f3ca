// The programs a plug-in offers. Most plug-ins offer host programs, selected by request 2. A
// multi-timbral instrument may instead keep one host program for its whole setup and name a bank
// of MIDI programs by number past it (request 29): each MIDI channel then chooses from that bank
// by program change. Tarsk does so: one host program, 128 MIDI programs shared by its 16 parts.
#pragma once

#include "protocol/host/PluginHost.h"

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

} // namespace kyt
