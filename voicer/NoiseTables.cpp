// Fills the noise tables from the C library's generator, once per process.
#include "voicer/NoiseTables.h"

#include <cstdlib>

namespace {

// The tables are scaled for a 15-bit generator; the C library may deliver more bits (glibc: 31),
// so only the low 15 are kept. glibc's RAND_MAX + 1 is 2^31, so the reduction stays uniform.
constexpr int kGeneratorRange = 32767;

int nextRandom15() noexcept {
    return std::rand() % (kGeneratorRange + 1);
}

} // namespace

NoiseTables::NoiseTables() noexcept {
    float p = 0.0f;
    for (std::int32_t i = 0; i < kNoiseTableSize; ++i) {
        white[i] = static_cast<float>(nextRandom15() * 2.0 / kGeneratorRange - 1.0);
        p = 0.45f * white[i] + 0.75f * p;
        pink[i] = p;
    }
}

const NoiseTables& noiseTables() noexcept {
    static const NoiseTables tables;
    return tables;
}
