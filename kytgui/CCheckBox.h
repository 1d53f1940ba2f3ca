// A check box with its title: a drawn box with a check mark (a cross, or a dash for the mixed
// state at 0.5), or six frames of a bitmap.
#pragma once

#include "kytgui/CControl.h"
#include "kytgui/CFont.h"
#include "kytgui/RgbaColor.h"

#include <cstdint>
#include <string>

namespace KYTGUI {

enum CheckBoxStyle : std::uint32_t {
    kCheckBoxFitToTitle = 0x1, // the view's width follows the title
    kCheckBoxCross = 0x2,      // a cross instead of a check mark
};

class CCheckBox : public CControl {
public:
    // The bitmap, when given, holds six frames: off, mixed, on, then the same pressed.
    CCheckBox(const ViewRect& size, CControlListener* listener = nullptr, std::int32_t tag = -1,
              std::string title = {}, CBitmap* bitmap = nullptr, std::uint32_t style = 0);

    void drawView(CDrawContext& context) override;
    // Toggles on a release over the box; a release elsewhere keeps the value.
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    std::int32_t handleKeyDown(const EditorKeyCode& key) override;

    // The box (or bitmap frame) in the parent's coordinates.
    ViewRect boxRect() const;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    CFont* font() const { return font_.get(); }
    void setFont(CFont* font); // adds a reference; null keeps the current font
    RgbaColor fontColor() const { return fontColor_; }
    void setFontColor(RgbaColor color);
    RgbaColor boxFrameColor() const { return boxFrameColor_; }
    void setBoxFrameColor(RgbaColor color);
    RgbaColor boxFillColor() const { return boxFillColor_; }
    void setBoxFillColor(RgbaColor color);
    RgbaColor checkMarkColor() const { return checkMarkColor_; }
    void setCheckMarkColor(RgbaColor color);
    std::uint32_t style() const { return style_; }
    void setStyle(std::uint32_t style);

    bool isClass(std::string_view name) const override {
        return name == "CCheckBox" || CControl::isClass(name);
    }

protected:
    ~CCheckBox() override;

private:
    double boxSide() const;
    void fitToTitle();
    void drawBox(CDrawContext& context, const ViewRect& box) const;
    void changed();

    std::string title_;
    Shared<CFont> font_;
    RgbaColor fontColor_{255, 255, 255, 255};
    RgbaColor boxFrameColor_{0, 0, 0, 255};
    RgbaColor boxFillColor_{255, 255, 255, 255};
    RgbaColor checkMarkColor_{255, 0, 0, 255};
    std::uint32_t style_;

    bool onDragStart(ViewPoint where, ButtonState state) override;
    void onDragMove(ViewPoint where, ButtonState state) override;
    void onDragEnd(ViewPoint where) override;

    // The press in progress.
    bool pressed_ = false; // the button is down and the pointer over the view
    float valueAtPress_ = 0;
};

} // namespace KYTGUI
