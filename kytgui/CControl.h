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

    // The moves and the release of a drag begun with beginDrag; the release ends the edit
    // wherever the pointer is by then. Outside a drag they are not handled.
    std::int32_t handleMouseMoved(ViewPoint where, ButtonState state) override;
    std::int32_t handleMouseUp(ViewPoint where, ButtonState state) override;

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

    enum class ControlClick { resetsToDefault, drags };
    // Answers a press for controls that follow drags. Anything but the left button alone is
    // not handled (2). Otherwise the user edit begins; a Control click that resets to the
    // default ends it at once (3). Else the drag runs until the release (1), the press
    // counting as its first move unless onDragStart declines.
    std::int32_t beginDrag(ViewPoint where, ButtonState state, ControlClick controlClick);
    // For moves: a value no longer equal to before is reported and redrawn at once.
    void reportDragChange(float before);

    // The wheel and the arrow keys: one user edit moving the normalised value by notches wheel
    // increments (a tenth of one each when fine); nothing is reported at an end of the range.
    void stepValue(float notches, bool fine);
    // Right and Up step up, Left and Down down; other keys are not handled.
    std::int32_t stepOnArrowKey(const EditorKeyCode& key);

private:
    // What a control does with its drag; only CControl calls these. onDragStart runs once the
    // edit has begun and answers whether the press moves the value; onDragMove sees each move
    // with the left button held; onDragEnd the release, before the edit ends.
    virtual bool onDragStart(ViewPoint where, ButtonState state);
    virtual void onDragMove(ViewPoint where, ButtonState state);
    virtual void onDragEnd(ViewPoint where);

    CControlListener* listener_;
    std::int32_t tag_;
    float previousValue_ = 1; // differs from value, so the first draw counts as a change
    float defaultValue_ = 0.5f;
    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    float wheelIncrement_ = 0.1f;
    ViewPoint backgroundOffset_;
    bool dragging_ = false;
};

} // namespace KYTGUI
