// Frames of a film-strip bitmap: how many there are, where one starts, and a view one frame high.
#include "kytgui/IMultiBitmapControl.h"

#include "kytgui/CBitmap.h"
#include "kytgui/CView.h"

#include <cmath>

namespace KYTGUI {

IMultiBitmapControl::IMultiBitmapControl(double frameHeight, const CBitmap* strip)
    : frameHeight_(frameHeight) {
    deriveFrameCount(strip);
}

IMultiBitmapControl::IMultiBitmapControl(double frameHeight, std::int32_t frameCount)
    : frameHeight_(frameHeight), frameCount_(frameCount) {}

void IMultiBitmapControl::deriveFrameCount(const CBitmap* bitmap) {
    // Partial frames are floored away: a 260 px strip with 50 px frames gives 5. A missing bitmap,
    // or a frame height of zero or less, gives 0.
    frameCount_ = bitmap && frameHeight_ > 0
                      ? static_cast<std::int32_t>(std::floor(bitmap->height() / frameHeight_))
                      : 0;
}

void IMultiBitmapControl::drawFrame(CDrawContext& context, const CView& view, std::int32_t frame,
                                    ViewPoint firstFrame) const {
    // The strip is offset down by frame times the frame height. With 20 px frames, frame 3 starts
    // 60 px below firstFrame.y. Without a background bitmap nothing is drawn.
    if (const CBitmap* strip = view.backgroundBitmap())
        strip->drawInto(context, view.viewRect(),
                        {firstFrame.x, firstFrame.y + frame * frameHeight_});
}

bool IMultiBitmapControl::fitToFrame(CView& view) const {
    const CBitmap* strip = view.backgroundBitmap();
    if (!strip)
        return false;
    const ViewRect& r = view.viewRect();
    // The view keeps its top-left and becomes as wide as the strip and one frame high. Going
    // through setViewRect also invalidates the view and resets its mouse area.
    view.setViewRect({r.left, r.top, r.left + strip->width(), r.top + frameHeight_});
    return true;
}

} // namespace KYTGUI
