// Building the views of a UI description's templates, with the controller's custom views,
// sub-controllers and review of each created view.
#include "kytgui/CViewContainer.h"
#include "kytgui/uidescription/UIDescription.h"
#include "kytgui/uidescription/UIValues.h"
#include "kytgui/uidescription/UIViewFactory.h"

#include <algorithm>
#include <cstring>

namespace KYTGUI {

namespace {

// The store's tag for an "attribute" element's id: four characters are a code, anything else
// a decimal number; 0 means none.
AttributeTag attributeTag(const std::string& id) {
    // Exactly four characters are packed big-endian as a code even when they are digits, so "1234"
    // becomes a code, not 1234. "12" gives 12, and text with no number gives 0.
    if (id.size() == 4) {
        AttributeTag code = 0;
        for (char c : id)
            code = (code << 8) | static_cast<std::uint8_t>(c);
        return code;
    }
    return static_cast<AttributeTag>(UIValues::parseInteger(id).value_or(0));
}

void storeAttributeChild(CView& view, const UINode& child) {
    const std::string* id = child.attributes().get("id");
    const std::string* value = child.attributes().get("value");
    // An attribute element without both id and value, or whose tag comes out 0, stores nothing.
    if (!id || !value)
        return;
    if (AttributeTag tag = attributeTag(*id))
        view.attributes().setText(tag, *value);
}

} // namespace

CView* UIDescription::instantiateTemplate(std::string_view name, IController* controller) {
    // The caller's controller is current only for this call. The previous one is restored on every
    // path, including a missing template.
    savedControllers_.push_back(controller_);
    controller_ = controller;
    CView* view = nullptr;
    // A template that contains itself, directly or not, would never end.
    if (const UINode* node = findTemplate(name);
        node && std::find(instantiating_.begin(), instantiating_.end(), node) ==
                    instantiating_.end()) {
        // instantiating_ holds the templates now being built, so a template reached again inside
        // itself gives null at that point.
        instantiating_.push_back(node);
        view = createViewFromNode(*node);
        instantiating_.pop_back();
        if (view)
            view->attributes().setText(fourCharacterCode(UIViewTags::kTemplateName), name);
    }
    controller_ = savedControllers_.back();
    savedControllers_.pop_back();
    return view;
}

CView* UIDescription::createViewFromNode(const UINode& node) {
    const UIAttributes& attributes = node.attributes();
    // A node naming a template becomes that template's view, with this node's own attributes
    // applied over it. Its children are not read.
    if (const std::string* templateName = attributes.get("template")) {
        CView* view = instantiateTemplate(*templateName, controller_);
        if (view)
            factory_->reapplyAttributes(*view, attributes, *this);
        return view;
    }

    IController* subController = nullptr;
    CView* view = nullptr;
    if (controller_) {
        if (const std::string* name = attributes.get("sub-controller"))
            if ((subController = controller_->makeSubController(*name, this))) {
                // A sub-controller becomes the current controller for this node, for its children
                // and for the review below.
                savedControllers_.push_back(controller_);
                controller_ = subController;
            }
        // The controller gets the first chance to build the view. Class attributes go onto a
        // custom view only when "class" names one.
        const std::string* customName = attributes.get("custom-view-name");
        view = controller_->createCustomView(customName ? std::string_view(*customName) : "",
                                             attributes, this);
        if (view)
            if (const std::string* className = attributes.get("class"))
                factory_->applyClassAttributes(*view, *className, attributes, *this);
    }
    // The factory comes next, and an empty container last, so a view exists before the children
    // are read.
    if (!view)
        view = factory_->createViewFromAttributes(attributes, *this);
    if (!view) {
        view = new CViewContainer({});
        factory_->applyClassAttributes(*view, "CViewContainer", attributes, *this);
    }

    auto* container = dynamic_cast<CViewContainer*>(view);
    for (const Shared<UINode>& child : node.children()) {
        // View children are built only into a container. A child the container refuses has the
        // reference returned by createViewFromNode dropped.
        if (child->name() == "view" && container) {
            if (CView* childView = createViewFromNode(*child); childView &&
                                                               !container->addChild(childView))
                childView->dropReference();
        } else if (child->name() == "attribute") {
            storeAttributeChild(*view, *child);
        }
    }

    // The controller may replace the view in its review. A null result is handled below.
    if (controller_)
        view = controller_->reviewCreatedView(view, attributes, this);

    // The outer controller is restored before the sub-controller's pointer bytes are stored on the
    // view. With no view left nothing holds the sub-controller, so it is deleted here.
    if (subController) {
        controller_ = savedControllers_.back();
        savedControllers_.pop_back();
        if (view) {
            IController* pointer = subController;
            std::byte bytes[sizeof pointer];
            std::memcpy(bytes, &pointer, sizeof pointer);
            view->attributes().set(fourCharacterCode(UIViewTags::kSubControllerObject), bytes);
        } else {
            delete subController;
        }
    }
    return view;
}

} // namespace KYTGUI
