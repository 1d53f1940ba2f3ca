// Deterministic surface textures: the same picture on every build.
#pragma once

#include "tools/artwork/Image.h"

#include <cstdint>

namespace Artwork {

// A value in [0, 1) that depends only on its arguments.
double hashNoise(std::uint32_t x, std::uint32_t y, std::uint32_t seed);

// Adds fine grain and horizontal brushing to the pixels of area: `grain` is the strength of the
// per-pixel noise and `brush` that of the streaks, both in units of colour (0..1).
void brushMetal(Image& image, Rect area, double grain, double brush, std::uint32_t seed);

// Adds wood grain running along x: dark fibres whose density follows `strength`.
void woodGrain(Image& image, Rect area, double strength, std::uint32_t seed);

} // namespace Artwork
