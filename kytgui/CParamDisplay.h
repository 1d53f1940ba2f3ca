// A control that shows text over a filled or bitmap background: its value as text, and the
// base of labels, text fields and option menus.
#pragma once

#include "kytgui/CControl.h"
#include "kytgui/CDrawContext.h"
#include "kytgui/CFont.h"
#include "kytgui/RgbaColor.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace KYTGUI {

enum ParamDisplayStyle : std::uint32_t {
    kParamShadowText = 0x4, // the text once more, one pixel right and down, in the shadow colour
    kParam3DIn = 0x80,      // a bevel: back colour left and top, frame colour right and bottom
    kParam3DOut = 0x100,    // the bevel the other way round
    kParamNoText = 0x800,
    kParamNoDraw = 0x1000,
    kParamNoFrame = 0x4000,
    kParamRoundRect = 0x8000,
};

class CParamDisplay : public CControl {
public:
    using ValueToText = std::function<std::string(float value)>;
    // nullopt when the text does not stand for a value.
    using TextToValue = std::function<std::optional<float>(std::string_view text)>;

    explicit CParamDisplay(const ViewRect& size, CBitmap* background = nullptr,
                           std::uint32_t style = 0);

    void drawView(CDrawContext& context) override;

    // What the display shows: here the value through the conversion, or "%2.2f".
    virtual std::string displayedText() const;
    std::string valueText(float value) const;

    // Either may be empty.
    void setConversion(ValueToText valueToText, TextToValue textToValue);
    const ValueToText& valueToText() const { return valueToText_; }
    const TextToValue& textToValue() const { return textToValue_; }

    CFont* font() const { return font_.get(); }
    void setFont(CFont* font); // adds a reference; null keeps the current font
    TextAlign horizontalAlignment() const { return alignment_; }
    void setHorizontalAlignment(TextAlign alignment);
    RgbaColor fontColor() const { return fontColor_; }
    void setFontColor(RgbaColor color);
    RgbaColor backColor() const { return backColor_; }
    void setBackColor(RgbaColor color);
    RgbaColor frameColor() const { return frameColor_; }
    void setFrameColor(RgbaColor color);
    RgbaColor shadowColor() const { return shadowColor_; }
    void setShadowColor(RgbaColor color);
    ViewPoint textInset() const { return textInset_; }
    void setTextInset(ViewPoint inset);
    double roundRectRadius() const { return roundRectRadius_; }
    void setRoundRectRadius(double radius);
    bool antialias() const { return antialias_; }
    void setAntialias(bool antialias);
    std::uint32_t style() const { return style_; }
    virtual void setStyle(std::uint32_t style);

    bool isClass(std::string_view name) const override {
        return name == "CParamDisplay" || CControl::isClass(name);
    }

protected:
    CParamDisplay(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                  CBitmap* background, std::uint32_t style);
    ~CParamDisplay() override;

    // The background bitmap, or the fill, frame and bevel the style asks for.
    void drawBack(CDrawContext& context) const;
    // text in the text rect with the alignment, the shadow and the font colour.
    void drawText(CDrawContext& context, std::string_view text) const;
    // The view rect inset by the text inset.
    ViewRect textRect() const;

private:
    Shared<CFont> font_;
    TextAlign alignment_ = TextAlign::center;
    RgbaColor fontColor_{255, 255, 255, 255};
    RgbaColor backColor_{0, 0, 0, 255};
    RgbaColor frameColor_{0, 0, 0, 255};
    RgbaColor shadowColor_{255, 0, 0, 255};
    ViewPoint textInset_;
    double roundRectRadius_ = 6;
    bool antialias_ = true;
    std::uint32_t style_;
    ValueToText valueToText_;
    TextToValue textToValue_;
};

} // namespace KYTGUI
