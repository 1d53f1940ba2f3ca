// Tarsk's 16 parts of 37 program parameters and Ostrel's six, from their engines' tables.
#include "lv2/InstrumentParameters.h"

#include "bass/engine/BassParameters.h"
#include "synth/engine/ProgramParameters.h"

#include <string_view>

namespace KytLv2 {
namespace {

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace

std::vector<InstrumentParameter> instrumentParameters(const std::string& bundle) {
    std::vector<InstrumentParameter> parameters;
    if (bundle == "tarsk") {
        for (int part = 1; part <= kMidiChannels; ++part)
            for (const Halvern::ProgramParameter& parameter : Halvern::kProgramParameters)
                parameters.push_back({trimmed(parameter.title), part});
    } else if (bundle == "ostrel") {
        for (const BassParameterInfo& parameter : kBassParameters)
            parameters.push_back({parameter.title, 0});
    }
    return parameters;
}

} // namespace KytLv2
