// One finished picture of an editor, with the name the editor knows it by and its file.
#pragma once

#include "tools/artwork/Canvas.h"
#include "tools/artwork/ImageFiles.h"

#include <string>
#include <vector>

namespace Artwork {

struct Bitmap {
    std::string name; // the editor's name for it ("knob", "pickupBitmap")
    std::string file; // file name, which is also its resource name
    FileKind kind;
    int columns = 1; // frames side by side
    int rows = 1;    // frames stacked from the top
    Image image;
    std::vector<Label> labels; // texts printed on it
};

} // namespace Artwork
