// The handle-only slider's drawing and its mouse area.
#include "bass-editor/CTransparentHorizontalSlider.h"

namespace Ostrelsx {

CTransparentHorizontalSlider::CTransparentHorizontalSlider(
    const KYTGUI::ViewRect& size, KYTGUI::CControlListener* listener, std::int32_t tag,
    double minimumPosition, double maximumPosition, KYTGUI::CBitmap* handle,
    KYTGUI::ViewPoint backgroundOffset, std::uint32_t style)
    : CSlider(size, listener, tag, minimumPosition, maximumPosition, handle, nullptr,
              backgroundOffset, style | KYTGUI::kSliderHorizontal) {}

CTransparentHorizontalSlider::~CTransparentHorizontalSlider() = default;

void CTransparentHorizontalSlider::drawView(KYTGUI::CDrawContext& context) {
    drawHandle(context);
    // The picture is the slider: the rest of its rect belongs to what is drawn below it.
    setMouseArea(handleRect());
    markDirty(false);
}

} // namespace Ostrelsx
