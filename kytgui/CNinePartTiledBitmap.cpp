// Nine parts of the image, each repeated over its part of the destination.
#include "kytgui/CNinePartTiledBitmap.h"

#include "kytgui/CDrawContext.h"

#include <algorithm>

namespace KYTGUI {
namespace {

// Repeats the image's region source over destination, starting at its top-left corner; the
// last row and column are cut where destination ends.
void tile(CDrawContext& context, cairo_surface_t* image, const ViewRect& source,
          const ViewRect& destination, float alpha) {
    // Both loops step by the source's size, so an empty source or destination draws nothing and
    // returns here.
    if (source.isEmpty() || destination.isEmpty())
        return;
    for (double y = destination.top; y < destination.bottom; y += source.height()) {
        for (double x = destination.left; x < destination.right; x += source.width()) {
            // Each piece is cut at the destination's edge and drawn from the source's top-left
            // corner. A 10-wide source over 25 pixels gives pieces at 0, 10 and 20, the last one 5
            // wide.
            const ViewRect piece{x, y, std::min(x + source.width(), destination.right),
                                 std::min(y + source.height(), destination.bottom)};
            context.drawImage(image, piece, source.topLeft(), alpha);
        }
    }
}

} // namespace

CNinePartTiledBitmap::CNinePartTiledBitmap(const ResourceRef& resource, const ViewRect& offsets)
    : CBitmap(resource), offsets_(offsets) {}

void CNinePartTiledBitmap::drawInto(CDrawContext& context, const ViewRect& destination, ViewPoint,
                                    float alpha) const {
    if (isEmpty())
        return;
    const double w = width();
    const double h = height();
    // Four cuts on each axis split the image and the destination into three columns and three
    // rows. Take a 30-wide image with left and right offsets of 8, drawn 100 wide from 0. The
    // source cuts are 0, 8, 22, 30 and the destination cuts are 0, 8, 92, 100. The 14-wide centre
    // column is therefore tiled six times across 84 pixels.
    const double sourceX[4] = {0, offsets_.left, w - offsets_.right, w};
    const double sourceY[4] = {0, offsets_.top, h - offsets_.bottom, h};
    const double x[4] = {destination.left, destination.left + offsets_.left,
                         destination.right - offsets_.right, destination.right};
    const double y[4] = {destination.top, destination.top + offsets_.top,
                         destination.bottom - offsets_.bottom, destination.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            tile(context, image(),
                 {sourceX[column], sourceY[row], sourceX[column + 1], sourceY[row + 1]},
                 {x[column], y[row], x[column + 1], y[row + 1]}, alpha);
        }
    }
}

} // namespace KYTGUI
