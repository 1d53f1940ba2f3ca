// A passive view that shows one region of a bitmap: the bass editor's copy of its picture under
// the sliders, which draw nothing but their handles.
#pragma once

#include "kytgui/CView.h"

namespace Ostrelsx {

class CBitmapView : public KYTGUI::CView {
public:
    // bitmapOffset is the point of bitmap shown at the view's top-left corner.
    CBitmapView(const KYTGUI::ViewRect& size, KYTGUI::CBitmap* bitmap,
                KYTGUI::ViewPoint bitmapOffset);

    // The region of the view's size from bitmapOffset, opaque.
    void drawView(KYTGUI::CDrawContext& context) override;

    KYTGUI::ViewPoint bitmapOffset() const { return bitmapOffset_; }

    bool isClass(std::string_view name) const override {
        return name == "CBitmapView" || CView::isClass(name);
    }

protected:
    ~CBitmapView() override;

private:
    KYTGUI::ViewPoint bitmapOffset_;
};

} // namespace Ostrelsx
