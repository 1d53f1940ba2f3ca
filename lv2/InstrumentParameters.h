// The parameters a bundle's ports stand for, in the host's order, as each instrument's own
// parameter table states them.
#pragma once

#include <string>
#include <vector>

namespace KytLv2 {

struct InstrumentParameter {
    std::string title; // trimmed, as hosts show it
    int part;          // 1..16 for a part's parameter; 0 where the instrument has no parts
};

// Empty for a bundle name that is no instrument of ours.
[[nodiscard]] std::vector<InstrumentParameter> instrumentParameters(const std::string& bundle);

} // namespace KytLv2
