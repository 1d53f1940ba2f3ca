// The names of kyt's JACK ports for a plug-in's outputs: its own output labels, made safe for
// JACK (no colon, which separates client from port, no control characters) and unique.
#pragma once

#include <string>
#include <vector>

namespace kyt {

// kyt's MIDI input port.
constexpr const char* kMidiInputName = "midi_in";

// labels: one per output, empty where the plug-in describes none; those become "out_N"
// (N from 1). Names are at most 63 bytes; a name repeated, or the MIDI input's, gets "_2",
// "_3"... appended.
[[nodiscard]] std::vector<std::string> jackPortNames(const std::vector<std::string>& labels);

} // namespace kyt
