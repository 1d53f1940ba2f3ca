// A small deterministic random generator for tests that play many random events, so that a
// failing run can be replayed from its seed.
#pragma once

#include <cstdint>

namespace TestSupport {

class Lcg {
public:
    explicit Lcg(std::uint32_t seed = 12345) : state_(seed) {}

    // 0 .. range - 1.
    std::uint32_t next(std::uint32_t range) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % range;
    }
    // 0 .. 1 in steps of a thousandth, both ends included.
    float unit() { return static_cast<float>(next(1001)) / 1000.0f; }

private:
    std::uint32_t state_;
};

} // namespace TestSupport
