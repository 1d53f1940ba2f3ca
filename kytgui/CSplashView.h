// What a splash screen shows over the editor: a bitmap from an offset, which a left click
// reports to its listener (the splash screen, which then closes it).
#pragma once

#include "kytgui/CControl.h"

namespace KYTGUI {

class CSplashView : public CControl {
public:
    CSplashView(const ViewRect& size, CControlListener* listener, CBitmap* bitmap,
                ViewPoint offset);

    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;

    bool isClass(std::string_view name) const override {
        return name == "CSplashView" || CControl::isClass(name);
    }

protected:
    ~CSplashView() override;
};

} // namespace KYTGUI
