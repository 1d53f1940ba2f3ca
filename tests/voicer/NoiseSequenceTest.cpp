// The noise generator yields the C library's rand() sequence for seed 1, which the instruments'
// noise was first drawn from, so owning the generator changed no sample.
#include "voicer/NoiseSequence.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(NoiseSequence, YieldsTheLibrarySequenceForSeedOne) {
    std::srand(1);
    NoiseSequence sequence;
    for (int k = 0; k < 100000; ++k) {
        const int expected = std::rand();
        const std::int32_t drawn = sequence.next();
        ASSERT_EQ(drawn, expected) << "value " << k;
    }
}
