// The values a newly created bass program starts from.
#include "bass/engine/BassProgram.h"

#include <cstring>

namespace {

struct ParameterDefault {
    const char* title;
    const char* unit;
    float value;
};

// Pick is 0.3333, not a third: hosts that saved programs rely on the exact value.
constexpr ParameterDefault kDefaults[BassParameterNumber::kCount] = {
    {"Damper", "", 0.1f},   {"PickUp", "", 0.75f}, {"Pick", "", 0.3333f},
    {"Release", "", 0.98f}, {"Shape", "", 0.0f},   {"Volume", "dB", 0.8f},
};

template <std::size_t Size> void copyText(char (&to)[Size], const char* from) noexcept {
    std::strncpy(to, from, Size - 1);
    to[Size - 1] = '\0';
}

} // namespace

BassProgram::BassProgram() noexcept {
    for (std::int32_t i = 0; i < BassParameterNumber::kCount; ++i) {
        BassParameter& parameter = parameters[i];
        parameter.value = kDefaults[i].value;
        parameter.number = i;
        copyText(parameter.title, kDefaults[i].title);
        copyText(parameter.unit, kDefaults[i].unit);
    }
    copyText(name, "Bass");
}
