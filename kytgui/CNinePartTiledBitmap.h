// A bitmap that stretches to any size without scaling: its corners are drawn as they are, its
// edges and centre are repeated (tiled) to fill what lies between.
#pragma once

#include "kytgui/CBitmap.h"

namespace KYTGUI {

class CNinePartTiledBitmap : public CBitmap {
public:
    // offsets: the widths of the left and right edges and the heights of the top and bottom
    // edges, in pixels of the image.
    CNinePartTiledBitmap(const ResourceRef& resource, const ViewRect& offsets);

    const ViewRect& offsets() const { return offsets_; }

    // Fills all of destination; sourceOffset is ignored, the whole image is always laid out.
    void drawInto(CDrawContext& context, const ViewRect& destination, ViewPoint sourceOffset = {},
                  float alpha = 1) const override;

    bool isClass(std::string_view name) const override {
        return name == "CNinePartTiledBitmap" || CBitmap::isClass(name);
    }

private:
    ViewRect offsets_;
};

} // namespace KYTGUI
