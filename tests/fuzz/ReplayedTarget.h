// The fuzz target a replay program runs and the folders of its stored inputs. Each program
// defines them (ReplayedTarget.cpp), so that the replay test is compiled once for all targets.
#pragma once

namespace fuzzreplay {

extern const char* const kTarget;    // "tarsk-state"
extern const char* const kInputDirs; // folders separated by ':'

} // namespace fuzzreplay
