// Turns view nodes of a UI description into views through the creators registered by class
// name, applying each class's attributes along its chain of base classes, most derived first.
#pragma once

#include "kytgui/CBaseObject.h"
#include "kytgui/uidescription/IViewCreator.h"

#include <string_view>

namespace KYTGUI {

class CView;
class UIAttributes;
class UIDescription;

// Tags of the view attribute store written by the factory and the description.
namespace UIViewTags {
inline constexpr const char kCreator[5] = "cvcr";        // class name of the creator
inline constexpr const char kTemplateName[5] = "uitl";   // on the root of a template
inline constexpr const char kCustomViewName[5] = "uicv"; // "custom-view-name"
inline constexpr const char kSubController[5] = "uisc";  // "sub-controller"
inline constexpr const char kTooltip[5] = "cvtt";
inline constexpr const char kSubControllerObject[5] = "ictr"; // the IController pointer
} // namespace UIViewTags

class UIViewFactory : public CBaseObject {
public:
    // The one every description uses unless given another; lives as long as the process.
    static UIViewFactory& defaultFactory();
    // The creator registered under a class name, null when none is.
    static const IViewCreator* creator(std::string_view className);

    // A new view the caller owns; null for an unknown class or a creator that made none.
    CView* createViewFromAttributes(const UIAttributes& attributes,
                                    UIDescription& description) const;
    // Applies again the chain of the creator recorded on the view.
    bool reapplyAttributes(CView& view, const UIAttributes& attributes,
                           UIDescription& description) const;
    // For a view made elsewhere (a custom view): records the class and applies its chain.
    bool applyClassAttributes(CView& view, std::string_view className,
                              const UIAttributes& attributes, UIDescription& description) const;

    bool isClass(std::string_view name) const override {
        return name == "UIViewFactory" || CBaseObject::isClass(name);
    }

private:
    bool applyChain(CView& view, const IViewCreator* creator, const UIAttributes& attributes,
                    UIDescription& description) const;
};

} // namespace KYTGUI
