// Fills the noise tables from the instruments' own generator, once per process.
#include "voicer/NoiseTables.h"

#include "voicer/NoiseSequence.h"

namespace {

// The tables are scaled for a 15-bit generator; the sequence delivers 31 bits, so only the low 15
// are kept. Its range is a power of two, so the reduction stays uniform.
constexpr int kGeneratorRange = 32767;

} // namespace

NoiseTables::NoiseTables() noexcept {
    NoiseSequence sequence;
    float p = 0.0f;
    for (std::int32_t i = 0; i < kNoiseTableSize; ++i) {
        const int drawn = sequence.next() % (kGeneratorRange + 1);
        white[i] = static_cast<float>(drawn * 2.0 / kGeneratorRange - 1.0);
        p = 0.45f * white[i] + 0.75f * p;
        pink[i] = p;
    }
}

const NoiseTables& noiseTables() noexcept {
    static const NoiseTables tables;
    return tables;
}
