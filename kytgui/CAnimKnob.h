// A knob that shows one frame of a film-strip bitmap for its value.
#pragma once

#include "kytgui/CKnob.h"
#include "kytgui/IMultiBitmapControl.h"

namespace KYTGUI {

class CAnimKnob : public CKnob, public IMultiBitmapControl {
public:
    // One frame is as high as the view; the strip holds as many whole frames as fit.
    CAnimKnob(const ViewRect& size, CControlListener* listener = nullptr, std::int32_t tag = -1,
              CBitmap* background = nullptr, ViewPoint offset = {});
    CAnimKnob(const ViewRect& size, CControlListener* listener, std::int32_t tag,
              std::int32_t frameCount, double frameHeight, CBitmap* background,
              ViewPoint offset = {});

    void drawView(CDrawContext& context) override;
    // The frame count follows the new bitmap.
    void setBackgroundBitmap(CBitmap* bitmap) override;
    // The bitmap's width by one frame.
    bool fitToBitmap() override;

    // The frame shown for the current value.
    std::int32_t currentFrame() const;

    bool inverse() const { return inverse_; }
    void setInverse(bool inverse);

    bool isClass(std::string_view name) const override {
        return name == "CAnimKnob" || CKnob::isClass(name);
    }

protected:
    ~CAnimKnob() override;

private:
    bool inverse_ = false;
};

} // namespace KYTGUI
