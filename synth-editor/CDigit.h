// The editor's numeric display: a number drawn from a strip of the ten digits, changed by
// dragging up or down on the digit to step.
#pragma once

#include "kytgui/CControl.h"

#include <cstdint>

namespace Halvern {

class CDigit : public KYTGUI::CControl {
public:
    // digits: the strip of 0..9 side by side, each digitWidth wide. Shows 1..100 until told
    // otherwise; the value itself always runs 0..1.
    CDigit(const KYTGUI::ViewRect& size, KYTGUI::CControlListener* listener, std::int32_t tag,
           KYTGUI::CBitmap* digits, std::int32_t digitCount);

    // The numbers value 0 and value 1 show.
    void setShownRange(std::int32_t minimum, std::int32_t maximum);
    std::int32_t shownMinimum() const { return shownMinimum_; }
    std::int32_t shownMaximum() const { return shownMaximum_; }
    // The number the value shows, rounded up to the next whole step.
    std::int32_t shownNumber() const;
    std::int32_t digitCount() const { return digitCount_; }

    static constexpr double kDigitSpacing = 13;
    static constexpr double kDigitWidth = 10;
    static constexpr double kDigitHeight = 20;

    void drawView(KYTGUI::CDrawContext& context) override;
    // Left button (with or without Shift) drags; left with Alt returns to the default value.
    std::int32_t handleMouseDown(KYTGUI::ViewPoint where, KYTGUI::ButtonState state) override;

    bool isClass(std::string_view name) const override {
        return name == "CDigit" || CControl::isClass(name);
    }

protected:
    ~CDigit() override;

private:
    bool onDragStart(KYTGUI::ViewPoint where, KYTGUI::ButtonState state) override;
    void onDragMove(KYTGUI::ViewPoint where, KYTGUI::ButtonState state) override;
    // 1 for the last digit, 10 for the one before it, ...
    std::int32_t stepMultiplierAt(double x) const;
    float valueOf(std::int32_t number) const;

    std::int32_t shownMinimum_ = 1;
    std::int32_t shownMaximum_ = 100;
    std::int32_t digitCount_;
    // The drag: where it started and what it showed then.
    std::int32_t startNumber_ = 0;
    std::int32_t currentNumber_ = 0;
    double startY_ = 0;
    double stepHeight_ = 1;
    std::int32_t stepMultiplier_ = 1;
};

} // namespace Halvern
