// A knob drawn as a line, a dot or a handle bitmap over its background, turned by circular or
// linear drags, the wheel and the arrow keys.
#pragma once

#include "kytgui/CControl.h"
#include "kytgui/RgbaColor.h"

#include <cstdint>
#include <numbers>

namespace KYTGUI {

enum KnobDrawStyle : std::uint32_t {
    kKnobCircle = 0x1,           // the handle as a dot instead of a line
    kKnobCorona = 0x2,           // an arc over the value's share of the range
    kKnobCoronaFromCenter = 0x4, // the arc starts at the top centre
    kKnobCoronaInverted = 0x8,   // the arc starts at the end of the range
    kKnobCoronaDashDot = 0x10,
    kKnobCoronaOutline = 0x20, // an arc over the whole range behind the corona
};

class CKnob : public CControl {
public:
    // Drags span this many pixels for the whole range (times the zoom factor with Shift).
    static constexpr double kLinearDragRange = 200;

    CKnob(const ViewRect& size, CControlListener* listener = nullptr, std::int32_t tag = -1,
          CBitmap* background = nullptr, CBitmap* handle = nullptr, ViewPoint offset = {},
          std::uint32_t drawStyle = 0);

    void drawView(CDrawContext& context) override;
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    bool handleWheel(ViewPoint where, float distance, ButtonState state) override;
    std::int32_t handleKeyDown(const EditorKeyCode& key) override;

    // Where the handle of value lies, in pixels from the view's top-left corner.
    ViewPoint handlePoint(float value) const;
    // The value a point (relative to the view's top-left corner) stands for; points beyond the
    // range through the gap give the nearer end.
    float valueFromPoint(ViewPoint local) const;

    std::uint32_t drawStyle() const { return drawStyle_; }
    void setDrawStyle(std::uint32_t style);
    RgbaColor coronaColor() const { return coronaColor_; }
    void setCoronaColor(RgbaColor color);
    RgbaColor handleShadowColor() const { return handleShadowColor_; }
    void setHandleShadowColor(RgbaColor color);
    RgbaColor handleColor() const { return handleColor_; }
    void setHandleColor(RgbaColor color);
    double handleLineWidth() const { return handleLineWidth_; }
    void setHandleLineWidth(double width);
    double coronaInset() const { return coronaInset_; }
    void setCoronaInset(double inset);
    CBitmap* handleBitmap() const { return handleBitmap_.get(); }
    // Also sets the value inset to half the bitmap's width + 2.5 (3 without a bitmap).
    void setHandleBitmap(CBitmap* bitmap);
    double valueInset() const { return valueInset_; }
    void setValueInset(double inset);
    // Radians, clockwise from the positive x axis (y grows downwards).
    double startAngle() const { return startAngle_; }
    void setStartAngle(double radians);
    double rangeAngle() const { return rangeAngle_; }
    void setRangeAngle(double radians);
    double zoomFactor() const { return zoomFactor_; }
    void setZoomFactor(double factor) { zoomFactor_ = factor; }

    bool isClass(std::string_view name) const override {
        return name == "CKnob" || CControl::isClass(name);
    }

protected:
    ~CKnob() override;

    ViewPoint centre() const;
    void drawCorona(CDrawContext& context) const;
    void drawHandle(CDrawContext& context) const;
    // The value of a circular drag at where, kept at its end instead of crossing the gap.
    float circularValue(ViewPoint where) const;
    float linearValue(ViewPoint where) const;

private:
    std::uint32_t drawStyle_;
    RgbaColor coronaColor_{255, 255, 255, 255};
    RgbaColor handleShadowColor_{127, 127, 127, 255};
    RgbaColor handleColor_{255, 255, 255, 255};
    double handleLineWidth_ = 1;
    double coronaInset_ = 0;
    Shared<CBitmap> handleBitmap_;
    double valueInset_ = 3;
    double startAngle_ = 3 * std::numbers::pi / 4;
    double rangeAngle_ = 3 * std::numbers::pi / 2;
    double zoomFactor_ = 1.5;

    bool onDragStart(ViewPoint where, ButtonState state) override;
    void onDragMove(ViewPoint where, ButtonState state) override;

    // The drag in progress.
    bool linear_ = false;
    bool fine_ = false;
    ViewPoint dragStart_;
    float dragStartValue_ = 0;
};

} // namespace KYTGUI
