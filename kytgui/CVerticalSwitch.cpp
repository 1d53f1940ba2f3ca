// Positions of the vertical switch from the pointer, and their frames.
#include "kytgui/CVerticalSwitch.h"

#include "kytgui/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace KYTGUI {

CVerticalSwitch::CVerticalSwitch(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                                 CBitmap* background, ViewPoint offset)
    : CControl(size, listener, tag, background) {
    setBackgroundOffset(offset);
    setFrameHeight(size.height());
    deriveFrameCount(background);
    positionCount_ = frameCount();
}

CVerticalSwitch::CVerticalSwitch(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                                 std::int32_t frameCount, double frameHeight,
                                 std::int32_t positionCount, CBitmap* background, ViewPoint offset)
    : CControl(size, listener, tag, background), positionCount_(positionCount) {
    setBackgroundOffset(offset);
    setFrameHeight(frameHeight);
    setFrameCount(frameCount);
}

CVerticalSwitch::~CVerticalSwitch() = default;

void CVerticalSwitch::setBackgroundBitmap(CBitmap* bitmap) {
    CControl::setBackgroundBitmap(bitmap);
    deriveFrameCount(bitmap);
}

void CVerticalSwitch::setPositionCount(std::int32_t count) {
    positionCount_ = count;
    markDirty(true);
}

std::int32_t CVerticalSwitch::currentPosition() const {
    if (positionCount_ < 2)
        return 0;
    return static_cast<std::int32_t>(std::floor((positionCount_ - 1) * normalizedValue() + 0.5));
}

void CVerticalSwitch::drawView(CDrawContext& context) {
    if (CBitmap* bitmap = backgroundBitmap())
        bitmap->drawInto(context, viewRect(), {0, currentPosition() * frameHeight()});
    markDirty(false);
}

std::int32_t CVerticalSwitch::handleMouseDown(ViewPoint where, ButtonState state) {
    return beginDrag(where, state, ControlClick::resetsToDefault);
}

void CVerticalSwitch::onDragMove(ViewPoint where, ButtonState) {
    if (positionCount_ < 2 || frameHeight() <= 0)
        return;
    const double band = frameHeight() / positionCount_;
    const double position = std::floor((where.y - viewRect().top) / band);
    const float before = currentValue();
    assignNormalized(static_cast<float>(std::clamp(position / (positionCount_ - 1), 0.0, 1.0)));
    reportDragChange(before);
}

} // namespace KYTGUI
