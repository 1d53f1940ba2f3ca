// Picking the film-strip frame of a value.
#include "kytgui/CAnimKnob.h"

#include <algorithm>
#include <cmath>

namespace KYTGUI {

// The frame height is the view's own height; the background bitmap goes to the base along with it.
CAnimKnob::CAnimKnob(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                     CBitmap* background, ViewPoint offset)
    : CKnob(size, listener, tag, background, nullptr, offset),
      IMultiBitmapControl(size.height(), background) {}

// Frame count and height are given explicitly rather than taken from the view.
CAnimKnob::CAnimKnob(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                     std::int32_t frameCount, double frameHeight, CBitmap* background,
                     ViewPoint offset)
    : CKnob(size, listener, tag, background, nullptr, offset),
      IMultiBitmapControl(frameHeight, frameCount) {}

CAnimKnob::~CAnimKnob() = default;

void CAnimKnob::setInverse(bool inverse) {
    inverse_ = inverse;
    // Inverting changes which frame a value picks, so the view is marked for redrawing.
    markDirty(true);
}

void CAnimKnob::setBackgroundBitmap(CBitmap* bitmap) {
    CKnob::setBackgroundBitmap(bitmap);
    // The frame count is derived again from the new bitmap.
    deriveFrameCount(bitmap);
}

bool CAnimKnob::fitToBitmap() {
    return fitToFrame(*this);
}

std::int32_t CAnimKnob::currentFrame() const {
    const double v = inverse_ ? 1.0 - normalizedValue() : normalizedValue();
    // With 5 frames, value 0.6 gives floor(2.4) = 2; inverted, 0.4 gives 1; value 1.0 gives the
    // last frame, 4.
    const double frame = std::floor(v * (frameCount() - 1));
    // A frame count of zero or less yields frame 0.
    return static_cast<std::int32_t>(std::clamp(frame, 0.0, std::max(0.0, frameCount() - 1.0)));
}

void CAnimKnob::drawView(CDrawContext& context) {
    // A negative value or a non-positive frame height draws nothing, yet the view is still marked
    // clean.
    if (currentValue() >= 0 && frameHeight() > 0)
        drawFrame(context, *this, currentFrame());
    markDirty(false);
}

} // namespace KYTGUI
