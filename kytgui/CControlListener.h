// How controls report to the editor: CControlListener, and IController, which the UI
// description reader also asks while it builds views.
#pragma once

#include "kytgui/ButtonState.h"

#include <cstdint>
#include <string_view>

namespace KYTGUI {

class CControl;
class CView;
class UIAttributes;
class UIDescription;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void controlValueChanged(CControl* control) = 0;
    // Asked before a control sees a mouse-down carrying any modifier bit (0xF0); a non-zero
    // answer swallows the click.
    virtual std::int32_t controlClickedWithModifiers(CControl* /*control*/, ButtonState /*state*/) {
        return 0;
    }
    virtual void controlEditBegins(CControl* /*control*/) {}
    virtual void controlEditEnds(CControl* /*control*/) {}
    virtual void controlTagChanging(CControl* /*control*/) {}
    virtual void controlTagChanged(CControl* /*control*/) {}
};

class IController : public CControlListener {
public:
    virtual std::int32_t tagForName(std::string_view /*name*/, std::int32_t registeredTag) const {
        return registeredTag;
    }
    virtual CControlListener* listenerForName(std::string_view /*name*/) { return this; }
    // A new view the caller then owns, or null to let the factory build one.
    virtual CView* createCustomView(std::string_view /*name*/, const UIAttributes& /*attributes*/,
                                    const UIDescription* /*description*/) {
        return nullptr;
    }
    // Answers the view to use in place of view (view itself by default).
    virtual CView* reviewCreatedView(CView* view, const UIAttributes& /*attributes*/,
                                     const UIDescription* /*description*/) {
        return view;
    }
    virtual IController* makeSubController(std::string_view /*name*/,
                                           const UIDescription* /*description*/) {
        return nullptr;
    }
};

} // namespace KYTGUI
