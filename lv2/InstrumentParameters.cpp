// Tarsk's 16 parts of 37 program parameters and Ostrel's six, from their engines' tables.
#include "lv2/InstrumentParameters.h"

#include "bass/engine/BassParameters.h"
#include "synth/engine/ProgramParameters.h"

#include <cstdint>

namespace KytLv2 {

// Ports follow part-major order: every parameter of part 1, then every parameter of part 2, and so
// on. A bundle name matching neither branch returns an empty list.
std::vector<InstrumentParameter> instrumentParameters(const std::string& bundle) {
    std::vector<InstrumentParameter> parameters;
    if (bundle == "tarsk") {
        for (int part = 1; part <= kMidiChannels; ++part)
            for (std::int32_t id = 0; id < Halvern::kProgramParameterCount; ++id)
                parameters.push_back({std::string(Halvern::parameterName(id)), part});
    } else if (bundle == "ostrel") {
        // Ostrel has no parts, so each entry carries part 0.
        for (const BassParameterInfo& parameter : kBassParameters)
            parameters.push_back({parameter.title, 0});
    }
    return parameters;
}

} // namespace KytLv2
