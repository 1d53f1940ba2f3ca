// The properties a harness asserts about the code under test. The libFuzzer entry stops on the
// first broken one (so the input is saved as a crash); the replay test reports it as a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

// One input of the target built into this executable; every harness defines it.
void fuzzOneInput(std::span<const std::uint8_t> input);

// Defined by the executable's entry (libFuzzer or the replay test). `what` names the property,
// each in words of its own, so it alone tells where the harness stopped.
void reportFault(const char* what);

inline void expect(bool holds, const char* what) {
    if (!holds)
        reportFault(what);
}

} // namespace fuzz
