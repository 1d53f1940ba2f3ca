// The values a newly created bass program starts from.
#include "bass/engine/BassProgram.h"

#include "bass/engine/BassParameters.h"

#include <cstring>

BassProgram::BassProgram() noexcept {
    for (const BassParameterInfo& parameter : kBassParameters) {
        values[static_cast<std::size_t>(parameter.number)] = parameter.defaultValue;
    }
    std::strncpy(name, "Bass", kNameSize - 1);
}
