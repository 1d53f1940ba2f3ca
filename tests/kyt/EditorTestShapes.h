// What the test plug-in's editor draws, shared with the tests that check kyt's screenshots.
#pragma once

#include <cstdint>

namespace kyteditortest {

struct Color {
    std::uint8_t red, green, blue;
};
struct Box {
    int left, top, right, bottom;
};
struct Size {
    int width, height;
};

constexpr const char* kEffectName = "KytEditorTest";
constexpr Size kEditorSize{200, 120};
// The growing variant asks its host for this size on its first idle.
constexpr Size kGrownSize{260, 150};

constexpr Color kBackground{0x20, 0x40, 0x80};
constexpr Color kSquareColor{0xE0, 0x20, 0x20};
constexpr Box kSquare{20, 20, 70, 70};
constexpr Color kDiscColor{0x20, 0xC0, 0x40};
constexpr Box kDiscBounds{105, 25, 175, 95}; // a disc of radius 35 around (140, 60)

} // namespace kyteditortest
