// Elements of a UI description.
#include "kytgui/uidescription/UINode.h"

namespace KYTGUI {

UIDescList::~UIDescList() = default;

// The list takes a reference of its own, so the caller still releases whatever reference it holds.
void UIDescList::append(UINode* node) { nodes_.push_back(Shared<UINode>::retainOf(node)); }

// Attributes and children exist from construction, so their accessors never meet null.
UINode::UINode(std::string name)
    : name_(std::move(name)), attributes_(Shared<UIAttributes>::adopt(new UIAttributes)),
      children_(Shared<UIDescList>::adopt(new UIDescList)) {}

UINode::~UINode() = default;

std::string_view UINode::nameAttribute() const {
    const std::string* name = attributes_->get("name");
    return name ? std::string_view(*name) : std::string_view();
}

} // namespace KYTGUI
