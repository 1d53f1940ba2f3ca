// The bitmap of a control as a vertical strip of equally high frames; frame k starts at
// y = k * frameHeight.
#pragma once

#include "kytgui/CBitmap.h"

#include <cmath>
#include <cstdint>

namespace KYTGUI {

class IMultiBitmapControl {
public:
    double frameHeight() const { return frameHeight_; }
    void setFrameHeight(double height) { frameHeight_ = height; }
    std::int32_t frameCount() const { return frameCount_; }
    void setFrameCount(std::int32_t count) { frameCount_ = count; }

    // Whole frames of bitmap: its height divided by the frame height (0 without either).
    void deriveFrameCount(const CBitmap* bitmap) {
        frameCount_ = bitmap && frameHeight_ > 0
                          ? static_cast<std::int32_t>(std::floor(bitmap->height() / frameHeight_))
                          : 0;
    }

protected:
    ~IMultiBitmapControl() = default;

private:
    double frameHeight_ = 0;
    std::int32_t frameCount_ = 0;
};

} // namespace KYTGUI
