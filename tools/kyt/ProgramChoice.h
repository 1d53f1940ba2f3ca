// --program's choice among the programs a plug-in offers: a host program, or a MIDI program
// when the plug-in names a bank of them (see protocol/host/PluginPrograms.h).
#pragma once

#include "protocol/host/PluginHost.h"

#include <cstdint>
#include <string>

namespace kyt {

struct ProgramChoice {
    std::int32_t number;
    bool midi; // a MIDI program change rather than a host program
};

// text: a number, or a name or part of one (without regard to case). Throws UsageError with
// the plug-in's range, or the programs an unclear name could mean.
[[nodiscard]] ProgramChoice chooseProgram(PluginHost& host, const std::string& text);

} // namespace kyt
