// A slider: a handle bitmap travelling along a horizontal or vertical track over the
// background, optionally with a drawn back, frame and value bar.
#pragma once

#include "kytgui/CControl.h"
#include "kytgui/RgbaColor.h"

#include <cstdint>

namespace KYTGUI {

enum SliderStyle : std::uint32_t {
    kSliderHorizontal = 0x1,
    kSliderVertical = 0x2,
    kSliderMinimumLeft = 0x8,
    kSliderMinimumRight = 0x10,
    kSliderMinimumTop = 0x20,
    kSliderMinimumBottom = 0x40,
};

enum SliderDrawStyle : std::uint32_t {
    kSliderDrawBack = 0x1,
    kSliderDrawFrame = 0x2,
    kSliderDrawValue = 0x4,
    kSliderDrawValueFromCenter = 0x8, // the bar grows from the middle of the track
    kSliderDrawValueInverted = 0x10,  // the bar runs from the value to the maximum
};

class CSlider : public CControl {
public:
    // The handle travels the whole view, inset by handleOffset at both ends.
    CSlider(const ViewRect& size, CControlListener* listener = nullptr, std::int32_t tag = -1,
            CBitmap* handle = nullptr, CBitmap* background = nullptr, ViewPoint offset = {},
            std::uint32_t style = kSliderHorizontal | kSliderMinimumLeft,
            ViewPoint handleOffset = {});
    // The handle's left (or top) edge travels from minimumPosition to maximumPosition, in the
    // parent's coordinates.
    CSlider(const ViewRect& size, CControlListener* listener, std::int32_t tag,
            double minimumPosition, double maximumPosition, CBitmap* handle, CBitmap* background,
            ViewPoint offset = {}, std::uint32_t style = kSliderHorizontal | kSliderMinimumLeft);

    void drawView(CDrawContext& context) override;
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    bool handleWheel(ViewPoint where, float distance, ButtonState state) override;
    std::int32_t handleKeyDown(const EditorKeyCode& key) override;
    // Recomputes the handle's travel.
    void setViewRect(const ViewRect& rect, bool invalidate = true) override;

    // Where the handle is drawn for the current value, in the parent's coordinates.
    ViewRect handleRect() const;

    std::uint32_t style() const { return style_; }
    void setStyle(std::uint32_t style);
    bool isHorizontal() const { return !(style_ & kSliderVertical); }
    CBitmap* handleBitmap() const { return handle_.get(); }
    void setHandleBitmap(CBitmap* handle);
    double handleWidth() const { return handle_ ? handle_->width() : 0; }
    double handleHeight() const { return handle_ ? handle_->height() : 0; }
    ViewPoint handleOffset() const { return handleOffset_; }
    void setHandleOffset(ViewPoint offset);
    // The travel along the slider's axis, in pixels from the view's left (or top) edge.
    double minimumPosition() const { return minimumPosition_; }
    double maximumPosition() const { return maximumPosition_; }
    double handleRange() const { return handleRange_; }
    bool freeClick() const { return freeClick_; }
    void setFreeClick(bool free) { freeClick_ = free; }
    double zoomFactor() const { return zoomFactor_; }
    void setZoomFactor(double factor) { zoomFactor_ = factor; }
    bool transparentHandle() const { return transparentHandle_; }
    void setTransparentHandle(bool transparent);

    std::uint32_t drawStyle() const { return drawStyle_; }
    void setDrawStyle(std::uint32_t style);
    RgbaColor backColor() const { return backColor_; }
    void setBackColor(RgbaColor color);
    RgbaColor frameColor() const { return frameColor_; }
    void setFrameColor(RgbaColor color);
    RgbaColor valueColor() const { return valueColor_; }
    void setValueColor(RgbaColor color);

    bool isClass(std::string_view name) const override {
        return name == "CSlider" || CControl::isClass(name);
    }

protected:
    ~CSlider() override;

    void computeHandleTravel();
    // The handle's position runs against the value (minimum at the right or the bottom).
    bool positionFlipped() const;
    // The wheel runs against the value (minimum at the right or the top).
    bool wheelReversed() const;
    double along(ViewPoint p) const { return isHorizontal() ? p.x : p.y; }
    void drawTrack(CDrawContext& context) const;
    void drawHandle(CDrawContext& context) const;

private:
    std::uint32_t style_;
    Shared<CBitmap> handle_;
    ViewPoint handleOffset_;
    double minimumPosition_ = 0;
    double maximumPosition_ = 0;
    double handleRange_ = 0;
    bool freeClick_ = true;
    double zoomFactor_ = 10;
    bool transparentHandle_ = true;
    std::uint32_t drawStyle_ = 0;
    RgbaColor backColor_{0, 0, 0, 255};
    RgbaColor frameColor_{127, 127, 127, 255};
    RgbaColor valueColor_{255, 255, 255, 255};

    bool onDragStart(ViewPoint where, ButtonState state) override;
    void onDragMove(ViewPoint where, ButtonState state) override;

    // The drag in progress.
    double grabOrigin_ = 0;    // the pointer position that stands for value 0
    float fineStartValue_ = 0; // the normalised value fine adjustment starts from
};

} // namespace KYTGUI
