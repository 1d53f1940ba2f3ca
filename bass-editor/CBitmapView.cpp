// Drawing a region of a bitmap.
#include "bass-editor/CBitmapView.h"

namespace Ostrelsx {

// The bitmap is stored as the background bitmap; drawView reads it back from there instead of
// keeping its own pointer.
CBitmapView::CBitmapView(const KYTGUI::ViewRect& size, KYTGUI::CBitmap* bitmap,
                         KYTGUI::ViewPoint bitmapOffset)
    : CView(size), bitmapOffset_(bitmapOffset) {
    setBackgroundBitmap(bitmap);
    markDirty(false);
}

CBitmapView::~CBitmapView() = default;

void CBitmapView::drawView(KYTGUI::CDrawContext& context) {
    // Without a background bitmap nothing is drawn, but the view is still marked clean.
    if (KYTGUI::CBitmap* bitmap = backgroundBitmap())
        bitmap->drawInto(context, viewRect(), bitmapOffset_, 1);
    markDirty(false);
}

} // namespace Ostrelsx
