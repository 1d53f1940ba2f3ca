// A momentary button: at its maximum while pressed with the pointer over it, back at its
// minimum on release.
#pragma once

#include "kytgui/CControl.h"
#include "kytgui/IMultiBitmapControl.h"

namespace KYTGUI {

class CKickButton : public CControl, public IMultiBitmapControl {
public:
    // One frame is as high as the view.
    CKickButton(const ViewRect& size, CControlListener* listener = nullptr, std::int32_t tag = -1,
                CBitmap* background = nullptr, ViewPoint offset = {});
    CKickButton(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                double frameHeight, CBitmap* background, ViewPoint offset = {});

    // The background offset, one frame lower while pressed.
    void drawView(CDrawContext& context) override;
    // Reports the maximum when released over the button, then always the minimum.
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    // Return presses it until the key is released.
    std::int32_t handleKeyDown(const EditorKeyCode& key) override;
    std::int32_t handleKeyUp(const EditorKeyCode& key) override;
    void setBackgroundBitmap(CBitmap* bitmap) override;
    // The bitmap's width by one frame.
    bool fitToBitmap() override;

    bool isClass(std::string_view name) const override {
        return name == "CKickButton" || CControl::isClass(name);
    }

protected:
    ~CKickButton() override;

private:
    void onDragMove(ViewPoint where, ButtonState state) override;
    void onDragEnd(ViewPoint where) override;
    void show(float value);

    bool keyHeld_ = false;
};

} // namespace KYTGUI
