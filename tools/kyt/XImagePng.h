// An image read back from the X server, written out as a PNG file.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace kyt {

// image holds pixels of visual, which must be TrueColor (every visual of a usual desktop is).
// Nothing is left at path unless the whole file was written. Throws KytError.
void writeImagePng(XImage& image, const Visual& visual, const std::string& path);

} // namespace kyt
