// An 8-bit-per-channel colour; alpha 255 is opaque.
#pragma once

#include <cstdint>

namespace KYTGUI {

struct RgbaColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    constexpr bool operator==(const RgbaColor&) const = default;
};

} // namespace KYTGUI
