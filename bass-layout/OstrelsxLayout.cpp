// The bass editor's control rows and pictures. tools/artwork/CMakeLists.txt reads the pictures'
// file names from the BassBitmap lines here: keep one definition a line.
#include "bass-layout/OstrelsxLayout.h"

namespace Ostrelsx {

const BassControlRow bassControlTable[] = {
    {Parameter::kShape, ControlKind::kKnob, 79, 206},
    {Parameter::kVolume, ControlKind::kKnob, 179, 209},
    {Parameter::kDamper, ControlKind::kKnob, 129, 220},
    {Parameter::kRelease, ControlKind::kKnob, 37, 180},
    {Parameter::kPickUp, ControlKind::kPickupSlider, 100, 35},
    {Parameter::kPick, ControlKind::kPickSlider, 60, 22},
    {Parameter::kShape, ControlKind::kDisplay, 80, 192},
    {Parameter::kVolume, ControlKind::kDisplay, 178, 196},
    {Parameter::kDamper, ControlKind::kDisplay, 131, 207},
    {Parameter::kRelease, ControlKind::kDisplay, 36, 166},
    {kAboutTag, ControlKind::kAboutArea, 292, 6},
    {kRandomTag, ControlKind::kRandomSwitch, 280, 177},
    {-1, -1, -1, -1},
};

const BassBitmap kBackgroundBitmap{"bmp00229.bmp", 413, 256};
const BassBitmap kKnobHandleBitmap{"bmp00236.png", 9, 9};
const BassBitmap kPickupBitmap{"bmp00231.png", 53, 111};
const BassBitmap kPickBitmap{"bmp00230.png", 39, 44};
const BassBitmap kAboutBitmap{"bmp00233.bmp", 413, 256};
const BassBitmap kSwitchBitmap{"bmp00237.bmp", 26, 30};

} // namespace Ostrelsx
