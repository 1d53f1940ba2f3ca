// Positions of the vertical switch from the pointer, and their frames.
#include "kytgui/CVerticalSwitch.h"

#include <algorithm>
#include <cmath>

namespace KYTGUI {

CVerticalSwitch::CVerticalSwitch(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                                 CBitmap* background, ViewPoint offset)
    : CControl(size, listener, tag, background), IMultiBitmapControl(size.height(), background),
      positionCount_(frameCount()) {
    setBackgroundOffset(offset);
}

CVerticalSwitch::CVerticalSwitch(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                                 std::int32_t frameCount, double frameHeight,
                                 std::int32_t positionCount, CBitmap* background, ViewPoint offset)
    : CControl(size, listener, tag, background), IMultiBitmapControl(frameHeight, frameCount),
      positionCount_(positionCount) {
    setBackgroundOffset(offset);
}

CVerticalSwitch::~CVerticalSwitch() = default;

void CVerticalSwitch::setBackgroundBitmap(CBitmap* bitmap) {
    CControl::setBackgroundBitmap(bitmap);
    // The frame count is derived again, but positionCount_ stays as it was.
    deriveFrameCount(bitmap);
}

void CVerticalSwitch::setPositionCount(std::int32_t count) {
    positionCount_ = count;
    markDirty(true);
}

std::int32_t CVerticalSwitch::currentPosition() const {
    // With fewer than two positions the position is always 0.
    if (positionCount_ < 2)
        return 0;
    // Example: 3 positions with a normalized value of 0.7 give floor(1.9) = 1; 0.75 gives
    // floor(2.0) = 2.
    return static_cast<std::int32_t>(std::floor((positionCount_ - 1) * normalizedValue() + 0.5));
}

void CVerticalSwitch::drawView(CDrawContext& context) {
    drawFrame(context, *this, currentPosition());
    markDirty(false);
}

std::int32_t CVerticalSwitch::handleMouseDown(ViewPoint where, ButtonState state) {
    return beginDrag(where, state, ControlClick::resetsToDefault);
}

void CVerticalSwitch::onDragMove(ViewPoint where, ButtonState) {
    if (positionCount_ < 2 || frameHeight() <= 0)
        return;
    // The frame height is split into one band per position: a frame height of 60 with 3 positions
    // gives bands of 20, and a pointer 45 below the top chooses position 2, the value 1.0.
    const double band = frameHeight() / positionCount_;
    const double position = std::floor((where.y - viewRect().top) / band);
    const float before = currentValue();
    // A pointer above the top or below the last band gives a position out of range, which the
    // clamp holds to the minimum or maximum.
    assignNormalized(static_cast<float>(std::clamp(position / (positionCount_ - 1), 0.0, 1.0)));
    reportDragChange(before);
}

} // namespace KYTGUI
