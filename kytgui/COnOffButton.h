// A two-state button: the upper half of its bitmap while off, the lower half while on.
#pragma once

#include "kytgui/CControl.h"

#include <cstdint>

namespace KYTGUI {

class COnOffButton : public CControl {
public:
    COnOffButton(const ViewRect& size, CControlListener* listener = nullptr, std::int32_t tag = -1,
                 CBitmap* background = nullptr, std::int32_t style = 0);

    void drawView(CDrawContext& context) override;
    // A left click switches between minimum and maximum (anything but the maximum counts as
    // off), as does Return.
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    std::int32_t handleKeyDown(const EditorKeyCode& key) override;
    // The bitmap's width by half its height.
    bool fitToBitmap() override;

    // Kept for the description's sake; it changes nothing.
    std::int32_t style() const { return style_; }
    void setStyle(std::int32_t style) { style_ = style; }

    bool isClass(std::string_view name) const override {
        return name == "COnOffButton" || CControl::isClass(name);
    }

protected:
    ~COnOffButton() override;

private:
    void toggle();

    std::int32_t style_;
};

} // namespace KYTGUI
