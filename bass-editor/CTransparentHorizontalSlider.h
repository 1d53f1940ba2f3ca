// A horizontal slider that draws only its handle picture, over whatever lies beneath it, and
// that can be grabbed only by that picture.
#pragma once

#include "kytgui/CSlider.h"

#include <cstdint>

namespace Ostrelsx {

class CTransparentHorizontalSlider : public KYTGUI::CSlider {
public:
    // The handle's left edge travels from minimumPosition to maximumPosition (parent
    // coordinates). The slider has no background: backgroundOffset is kept for the toolkit's
    // sake only. The horizontal style bit is added to style.
    CTransparentHorizontalSlider(const KYTGUI::ViewRect& size, KYTGUI::CControlListener* listener,
                                 std::int32_t tag, double minimumPosition, double maximumPosition,
                                 KYTGUI::CBitmap* handle, KYTGUI::ViewPoint backgroundOffset,
                                 std::uint32_t style);

    // The handle alone; from then on only a press on the handle reaches the slider, a press
    // elsewhere in the view goes to the views below.
    void drawView(KYTGUI::CDrawContext& context) override;

    bool isClass(std::string_view name) const override {
        return name == "CTransparentHorizontalSlider" || CSlider::isClass(name);
    }

protected:
    ~CTransparentHorizontalSlider() override;
};

} // namespace Ostrelsx
