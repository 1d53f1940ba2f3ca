// The bitmap of a control as a vertical strip of equally high frames; frame k starts at
// y = k * frameHeight.
#pragma once

#include "kytgui/Geometry.h"

#include <cstdint>

namespace KYTGUI {

class CBitmap;
class CDrawContext;
class CView;

class IMultiBitmapControl {
public:
    double frameHeight() const { return frameHeight_; }
    void setFrameHeight(double height) { frameHeight_ = height; }
    std::int32_t frameCount() const { return frameCount_; }
    void setFrameCount(std::int32_t count) { frameCount_ = count; }

    // Whole frames of bitmap: its height divided by the frame height (0 without either).
    void deriveFrameCount(const CBitmap* bitmap);

protected:
    // As many frames as fit in strip.
    IMultiBitmapControl(double frameHeight, const CBitmap* strip);
    IMultiBitmapControl(double frameHeight, std::int32_t frameCount);
    ~IMultiBitmapControl() = default;

    // Draws one frame of the view's background bitmap over the view; frame 0 starts at
    // firstFrame.
    void drawFrame(CDrawContext& context, const CView& view, std::int32_t frame,
                   ViewPoint firstFrame = {}) const;
    // Resizes view to its bitmap's width by one frame; false without a bitmap.
    bool fitToFrame(CView& view) const;

private:
    double frameHeight_;
    std::int32_t frameCount_ = 0;
};

} // namespace KYTGUI
