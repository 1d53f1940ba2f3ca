// Picking the film-strip frame of a value.
#include "kytgui/CAnimKnob.h"

#include "kytgui/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace KYTGUI {

CAnimKnob::CAnimKnob(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                     CBitmap* background, ViewPoint offset)
    : CKnob(size, listener, tag, background, nullptr, offset) {
    setFrameHeight(size.height());
    deriveFrameCount(background);
}

CAnimKnob::CAnimKnob(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                     std::int32_t frameCount, double frameHeight, CBitmap* background,
                     ViewPoint offset)
    : CKnob(size, listener, tag, background, nullptr, offset) {
    setFrameHeight(frameHeight);
    setFrameCount(frameCount);
}

CAnimKnob::~CAnimKnob() = default;

void CAnimKnob::setInverse(bool inverse) {
    inverse_ = inverse;
    markDirty(true);
}

void CAnimKnob::setBackgroundBitmap(CBitmap* bitmap) {
    CKnob::setBackgroundBitmap(bitmap);
    deriveFrameCount(bitmap);
}

bool CAnimKnob::fitToBitmap() {
    const CBitmap* bitmap = backgroundBitmap();
    if (!bitmap)
        return false;
    const ViewRect& r = viewRect();
    setViewRect({r.left, r.top, r.left + bitmap->width(), r.top + frameHeight()});
    return true;
}

std::int32_t CAnimKnob::currentFrame() const {
    const double v = inverse_ ? 1.0 - normalizedValue() : normalizedValue();
    const double frame = std::floor(v * (frameCount() - 1));
    return static_cast<std::int32_t>(std::clamp(frame, 0.0, std::max(0.0, frameCount() - 1.0)));
}

void CAnimKnob::drawView(CDrawContext& context) {
    CBitmap* strip = backgroundBitmap();
    if (strip && currentValue() >= 0 && frameHeight() > 0)
        strip->drawInto(context, viewRect(), {0, currentFrame() * frameHeight()});
    markDirty(false);
}

} // namespace KYTGUI
