// Tarsk's wavetables are shared by all instances and freed with the last one: one share held for
// the whole run keeps them from being rebuilt for every input.
#pragma once

#include "synth/dsp/OscillatorTables.h"

namespace fuzz {

inline void holdTarskTables() {
    static const Halvern::OscillatorTables kept;
}

} // namespace fuzz
