// A view that holds a value between a minimum and a maximum, identified by a tag, and reports
// changes to its listener.
#pragma once

#include "kytgui/CControlListener.h"
#include "kytgui/CView.h"
#include "kytgui/IDependency.h"

#include <cstdint>

namespace KYTGUI {

class CControl : public CView, public IDependency {
public:
    CControl(const ViewRect& size, CControlListener* listener = nullptr, std::int32_t tag = -1,
             CBitmap* background = nullptr);

    // Clamps to [minimum, maximum]; an unchanged value (or NaN) does nothing, otherwise the
    // value is stored and "kMessageValueChanged" broadcast. The listener is not called.
    virtual void assignValue(float value);
    float currentValue() const { return value_; }
    // Clamps x to [0, 1] and assigns minimum + (maximum - minimum) * x.
    void assignNormalized(float x);
    // 0 when minimum equals maximum.
    float normalizedValue() const;
    // Forces the value into [minimum, maximum] without telling anyone.
    void clampValue();

    // A user gesture: the listener first, then the dependents; begin and end also reach the
    // host through the frame.
    void reportValueChange();
    void beginUserEdit();
    void endUserEdit();

    std::int32_t tag() const { return tag_; }
    void assignTag(std::int32_t tag);

    bool needsRedraw() const override;
    void markDirty(bool dirty = true) override;
    void drawView(CDrawContext& context) override;

    // A left click whose modifiers are exactly Control resets the value to the default and is
    // consumed (true), even when the value already is the default.
    bool resetToDefaultOnClick(ButtonState state);

    float minimum() const { return minimum_; }
    void setMinimum(float minimum) { minimum_ = minimum; }
    float maximum() const { return maximum_; }
    void setMaximum(float maximum) { maximum_ = maximum; }
    float defaultValue() const { return defaultValue_; }
    void setDefaultValue(float value) { defaultValue_ = value; }
    float wheelIncrement() const { return wheelIncrement_; }
    void setWheelIncrement(float increment) { wheelIncrement_ = increment; }
    ViewPoint backgroundOffset() const { return backgroundOffset_; }
    void setBackgroundOffset(ViewPoint offset) { backgroundOffset_ = offset; }
    CControlListener* listener() const { return listener_; }
    void setListener(CControlListener* listener) { listener_ = listener; }

    bool isClass(std::string_view name) const override {
        return name == "CControl" || CView::isClass(name);
    }

protected:
    ~CControl() override;

private:
    CControlListener* listener_;
    std::int32_t tag_;
    float previousValue_ = 1; // differs from value, so the first draw counts as a change
    float defaultValue_ = 0.5f;
    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    float wheelIncrement_ = 0.1f;
    ViewPoint backgroundOffset_;
};

} // namespace KYTGUI
