// A switch of several positions stacked vertically; each position shows its own frame of a
// film-strip bitmap.
#pragma once

#include "kytgui/CControl.h"
#include "kytgui/IMultiBitmapControl.h"

#include <cstdint>

namespace KYTGUI {

class CVerticalSwitch : public CControl, public IMultiBitmapControl {
public:
    // One frame is as high as the view; one position per whole frame of the bitmap.
    CVerticalSwitch(const ViewRect& size, CControlListener* listener = nullptr,
                    std::int32_t tag = -1, CBitmap* background = nullptr, ViewPoint offset = {});
    CVerticalSwitch(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                    std::int32_t frameCount, double frameHeight, std::int32_t positionCount,
                    CBitmap* background, ViewPoint offset = {});

    void drawView(CDrawContext& context) override;
    // The band of the frame height under the pointer chooses the position.
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    void setBackgroundBitmap(CBitmap* bitmap) override;

    // The position the value stands for, rounded half up: 0 .. positionCount - 1.
    std::int32_t currentPosition() const;

    std::int32_t positionCount() const { return positionCount_; }
    void setPositionCount(std::int32_t count);

    bool isClass(std::string_view name) const override {
        return name == "CVerticalSwitch" || CControl::isClass(name);
    }

protected:
    ~CVerticalSwitch() override;

private:
    void onDragMove(ViewPoint where, ButtonState state) override;

    std::int32_t positionCount_ = 0;
};

} // namespace KYTGUI
