// Reading the UI description through the toolkit's reader: bitmaps and the template's view tree.
#include "tools/artwork/UiLayout.h"

#include "kytgui/uidescription/UIDescriptionParser.h"
#include "kytgui/uidescription/UIValues.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>

namespace Artwork {
namespace {

using KYTGUI::UINode;

// Returns an empty string when the attribute is absent, so a missing attribute and an empty one
// read the same; addView relies on this to fall back to CViewContainer when a view has no class.
std::string text(const UINode& node, std::string_view name) {
    const std::string* value = node.attributes().get(name);
    return value ? *value : std::string();
}

// Both origin and size go through the toolkit's point parser, so a view lacking either, or holding
// text the parser rejects, throws with its class name in the message.
Point point(const UINode& node, std::string_view name, const std::string& className) {
    const std::string* value = node.attributes().get(name);
    auto p = value ? KYTGUI::UIValues::parsePoint(*value) : std::nullopt;
    if (!p)
        throw std::runtime_error("UI description: a view without a readable origin and size "
                                 "(class " + className + ")");
    return {p->x, p->y};
}

// Searches the whole subtree, not just direct children, so a view buried several levels inside a
// non-view element is still found.
bool holdsViews(const UINode& node) {
    for (const auto& child : node.children())
        if (child->name() == "view" || holdsViews(*child))
            return true;
    return false;
}

// Adds the view of node and, below it, every view it holds, in document order.
void addView(const UINode& node, int parent, std::vector<UiView>& views) {
    UiView view;
    view.className = text(node, "class");
    if (view.className.empty())
        view.className = "CViewContainer";
    view.controlTag = text(node, "control-tag");
    view.customViewName = text(node, "custom-view-name");
    view.bitmap = text(node, "bitmap");
    const Point origin = point(node, "origin", view.className);
    const Point size = point(node, "size", view.className);
    // Frames are made absolute: a parent is pushed before its children, so its frame is already in
    // template pixels when a child adds its own origin. Example: parent frame at (10, 20), child
    // origin (5, 5), giving a child frame at (15, 25). The template itself keeps its own origin.
    const Point base = parent < 0 ? Point{} : Point{views[parent].frame.x, views[parent].frame.y};
    view.frame = {base.x + origin.x, base.y + origin.y, size.x, size.y};
    view.parent = parent;
    // The index is taken before push_back so children can record where this view sits; parents are
    // kept as indices because later push_back calls may reallocate the vector.
    const int index = static_cast<int>(views.size());
    views.push_back(std::move(view));
    // Non-view children holding no views are skipped; one that holds a view anywhere below it
    // throws instead of having that view dropped.
    for (const auto& child : node.children()) {
        if (child->name() == "view")
            addView(*child, index, views);
        else if (holdsViews(*child))
            throw std::runtime_error("UI description: a view inside an element that is not a view");
    }
}

} // namespace

// The whole document goes to the toolkit reader as bytes; a refused parse or a root element with
// another name throws before anything is collected.
UiLayout UiLayout::parse(std::string_view document, std::string_view templateName) {
    const KYTGUI::UIDescriptionParse read =
        KYTGUI::parseUIDescription(std::as_bytes(std::span(document.data(), document.size())));
    if (!read.accepted || read.root->name() != "kytgui-ui-description")
        throw std::runtime_error("not a UI description the toolkit reads");
    UiLayout layout;
    const UINode* templateNode = nullptr;
    // Every bitmaps section is read wherever it sits relative to the template; among templates
    // with the wanted name the first one wins and later ones are ignored.
    for (const auto& child : read.root->children()) {
        if (child->name() == "bitmaps") {
            for (const auto& bitmap : child->children()) {
                const std::string* name = bitmap->attributes().get("name");
                const std::string* path = bitmap->attributes().get("path");
                if (!name || !path)
                    throw std::runtime_error("UI description: a bitmap without name or path");
                layout.bitmaps_.push_back({*name, *path});
            }
        } else if (child->name() == "template" && !templateNode &&
                   child->nameAttribute() == templateName) {
            templateNode = child.get();
        }
    }
    if (!templateNode)
        throw std::runtime_error("UI description: no template named " + std::string(templateName));
    // The template becomes views_[0] with parent -1, which bounds() and groupOf() depend on.
    addView(*templateNode, -1, layout.views_);
    return layout;
}

UiLayout UiLayout::load(const std::string& path, std::string_view templateName) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    // Read in binary so the bytes reach the parser unchanged.
    const std::string document{std::istreambuf_iterator<char>(file), {}};
    return parse(document, templateName);
}

// Linear search in document order, so with duplicate tags the first view wins.
const UiView& UiLayout::control(std::string_view tag) const {
    for (const UiView& view : views_)
        if (view.controlTag == tag)
            return view;
    throw std::runtime_error("UI description: no control tagged " + std::string(tag));
}

const UiView& UiLayout::groupOf(std::string_view tag) const {
    const UiView& view = control(tag);
    // Only the template has a negative parent, so asking for the group of a tag placed on the
    // template itself throws.
    if (view.parent < 0)
        throw std::runtime_error("UI description: control " + std::string(tag) + " has no group");
    return views_[static_cast<std::size_t>(view.parent)];
}

// Returns pointers into views_, valid while this layout lives; an empty name matches every view
// that has no custom view name.
std::vector<const UiView*> UiLayout::withCustomName(std::string_view name) const {
    std::vector<const UiView*> found;
    for (const UiView& view : views_)
        if (view.customViewName == name)
            found.push_back(&view);
    return found;
}

} // namespace Artwork
