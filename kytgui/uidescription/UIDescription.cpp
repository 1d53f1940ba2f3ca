// Reading, looking up in and writing a UI description.
#include "kytgui/uidescription/UIDescription.h"

#include "kytgui/uidescription/UIDescriptionParser.h"
#include "kytgui/uidescription/UITypedNodes.h"
#include "kytgui/uidescription/UIValues.h"
#include "kytgui/uidescription/UIViewFactory.h"
#include "resources/ResourceLookup.h"

#include <algorithm>
#include <fstream>

namespace KYTGUI {

namespace {

// The root element of a full description. The view-list name marks a bare list, whose lookup
// sections are left out when it is written.
constexpr std::string_view kRootName = "kytgui-ui-description";
constexpr std::string_view kViewListRootName = "kytgui-ui-description-view-list";

struct BuiltInColor {
    const char* name;
    RgbaColor color;
};
// Appended to the "colors" section after an accepted parse and flagged as built-in, so writeNode
// never saves them. The transparent color is white with zero alpha.
constexpr BuiltInColor kBuiltInColors[] = {
    {"~ BlackCColor", {0, 0, 0, 255}},       {"~ WhiteCColor", {255, 255, 255, 255}},
    {"~ GreyCColor", {127, 127, 127, 255}},  {"~ RedCColor", {255, 0, 0, 255}},
    {"~ GreenCColor", {0, 255, 0, 255}},     {"~ BlueCColor", {0, 0, 255, 255}},
    {"~ YellowCColor", {255, 255, 0, 255}},  {"~ CyanCColor", {0, 255, 255, 255}},
    {"~ MagentaCColor", {255, 0, 255, 255}}, {"~ TransparentCColor", {255, 255, 255, 0}},
};

struct BuiltInFont {
    const char* name;
    const char* family;
    const char* size;
};
// Sizes are kept as text because they become attribute values of the font nodes.
constexpr BuiltInFont kBuiltInFonts[] = {
    {"~ SystemFont", "Arial", "12"},         {"~ NormalFontVeryBig", "Arial", "18"},
    {"~ NormalFontBig", "Arial", "14"},      {"~ NormalFont", "Arial", "12"},
    {"~ NormalFontSmall", "Arial", "11"},    {"~ NormalFontSmaller", "Arial", "10"},
    {"~ NormalFontVerySmall", "Arial", "9"}, {"~ SymbolFont", "Symbol", "13"},
};

// Null when the node is of another class, so a name used by a different kind of node fails the
// same way as an absent one.
template <class Node> Node* typed(UINode* node) {
    return dynamic_cast<Node*>(node);
}

// Escapes text for a double-quoted XML attribute: a<b "x" becomes a&lt;b &quot;x&quot;.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        // A reader turns these into blanks inside attribute values unless they are references.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

// A bare view list holds only views and custom data; the sections the reader added to it for
// lookups have no place in its document.
bool isWritten(const UINode& node, const UINode* parent) {
    // Built-in entries are skipped wherever they sit, so a save never writes them.
    if (node.isBuiltIn())
        return false;
    // The root, which has no parent, and every child of a full description are written.
    return !parent || parent->name() != kViewListRootName || node.name() == "view" ||
           node.name() == "custom";
}

void writeNode(std::ostream& out, const UINode& node, const UINode* parent, int depth) {
    if (!isWritten(node, parent))
        return;
    std::string indent(depth, '\t');
    out << indent << '<' << node.name();
    // Attributes come out in name order. Empty values are left out entirely, so an attribute set
    // to "" is not saved.
    for (const auto& [name, value] : node.attributes().values())
        if (!value.empty())
            out << ' ' << name << "=\"" << escaped(value) << '"';
    // Checks each child with isWritten, so an element whose only children are built-ins is written
    // self-closing, as <colors/> for example.
    bool empty = std::none_of(node.children().begin(), node.children().end(),
                              [&](const Shared<UINode>& child) { return isWritten(*child, &node); });
    if (empty) {
        out << "/>\n";
        return;
    }
    out << ">\n";
    for (const Shared<UINode>& child : node.children())
        writeNode(out, *child, &node, depth + 1);
    out << indent << "</" << node.name() << ">\n";
}

} // namespace

UIDescription::UIDescription(const ResourceRef& resource, UIViewFactory* factory)
    : resource_(resource),
      factory_(Shared<UIViewFactory>::retainOf(factory ? factory
                                                       : &UIViewFactory::defaultFactory())) {}

// Inline content is read in place of the resource, so readDocument ignores the empty ResourceRef
// given here.
UIDescription::UIDescription(Content content, UIViewFactory* factory)
    : UIDescription(ResourceRef(), factory) {
    content_ = std::move(content);
}

UIDescription::~UIDescription() = default;

// The document bytes are copied into a new string from either the inline content or the resource
// entry found by name or number.
std::optional<std::string> UIDescription::readDocument() const {
    if (content_)
        return content_->bytes;
    const Resources::Entry* entry =
        resource_.isByName() ? Resources::find(kUIDescriptionResourceType, resource_.name())
                             : Resources::find(kUIDescriptionResourceType, resource_.number());
    if (!entry)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(entry->data), entry->size);
}

bool UIDescription::parseDescription() {
    // The first result is cached. Later calls return it without reading again, even when the first
    // attempt failed.
    if (parsed_)
        return *parsed_;
    std::optional<std::string> document = readDocument();
    if (!document) {
        parsed_ = false;
        return false;
    }
    UIDescriptionParse parse = parseUIDescription(std::as_bytes(std::span(*document)));
    // root_ is kept even when the parse was not accepted, but the built-in entries are added only
    // to an accepted tree.
    root_ = parse.root;
    parsed_ = parse.accepted;
    if (parse.accepted)
        addBuiltInEntries();
    return *parsed_;
}

void UIDescription::addBuiltInEntries() {
    // findSection creates the "colors" and "fonts" sections when the document lacks them, so the
    // built-in names can be looked up after any accepted parse.
    UIDescList& colors = findSection("colors")->children();
    for (const BuiltInColor& entry : kBuiltInColors) {
        auto node = Shared<UINode>::adopt(new UIColorNode);
        node->attributes().set("name", entry.name);
        node->attributes().set("rgba", UIValues::formatHexColor(entry.color));
        node->setFlags(UINode::kBuiltIn);
        colors.append(node.get());
    }
    UIDescList& fonts = findSection("fonts")->children();
    for (const BuiltInFont& entry : kBuiltInFonts) {
        auto node = Shared<UINode>::adopt(new UIFontNode);
        node->attributes().set("name", entry.name);
        node->attributes().set("font-name", entry.family);
        node->attributes().set("size", entry.size);
        node->setFlags(UINode::kBuiltIn);
        fonts.append(node.get());
    }
}

// Creates the root when it is needed and appends a missing section at the end. The first child
// with a matching name wins.
UINode* UIDescription::findSection(std::string_view name) {
    if (!root_)
        root_ = Shared<UINode>::adopt(new UINode(std::string(kRootName)));
    for (const Shared<UINode>& child : root_->children())
        if (child->name() == name)
            return child.get();
    auto section = Shared<UINode>::adopt(new UINode(std::string(name)));
    root_->children().append(section.get());
    return section.get();
}

// Unlike findSection, this never creates anything: it returns null when there is no root or no
// such section.
UINode* UIDescription::existingSection(std::string_view name) const {
    if (!root_)
        return nullptr;
    for (const Shared<UINode>& child : root_->children())
        if (child->name() == name)
            return child.get();
    return nullptr;
}

// The first match in document order wins. Built-ins are appended after the parsed entries, so a
// document entry with the same name shadows them.
UINode* UIDescription::findNamedNode(std::string_view section, std::string_view name) const {
    if (UINode* node = existingSection(section))
        for (const Shared<UINode>& child : node->children())
            if (child->nameAttribute() == name)
                return child.get();
    return nullptr;
}

std::span<const Shared<UINode>> UIDescription::entries(std::string_view section) const {
    UINode* node = existingSection(section);
    return node ? std::span<const Shared<UINode>>(node->children().begin(),
                                                  node->children().end())
                : std::span<const Shared<UINode>>();
}

CBitmap* UIDescription::lookupBitmap(std::string_view name) {
    auto* node = typed<UIBitmapNode>(findNamedNode("bitmaps", name));
    return node ? node->bitmap() : nullptr;
}

CFont* UIDescription::lookupFont(std::string_view name) {
    auto* node = typed<UIFontNode>(findNamedNode("fonts", name));
    return node ? node->font() : nullptr;
}

std::optional<RgbaColor> UIDescription::lookupColor(std::string_view name) {
    if (auto* node = typed<UIColorNode>(findNamedNode("colors", name)))
        return node->color();
    // A name with no color entry is tried as a hex color, so both forms are accepted.
    return UIValues::parseHexColor(name);
}

std::int32_t UIDescription::lookupTag(std::string_view name) {
    auto* node = typed<UIControlTagNode>(findNamedNode("control-tags", name));
    // -1 when there is no tag entry. A controller, if one is set, gets the final word and receives
    // that default.
    std::int32_t tag = node ? node->tag() : -1;
    return controller_ ? controller_->tagForName(name, tag) : tag;
}

// Returns the existing entry's attributes. With create, it adds an "attributes" node carrying the
// name to the "custom" section, creating that section if it is needed.
UIAttributes* UIDescription::customAttributes(std::string_view name, bool create) {
    if (UINode* node = findNamedNode("custom", name))
        return &node->attributes();
    if (!create)
        return nullptr;
    auto node = Shared<UINode>::adopt(new UINode("attributes"));
    node->attributes().set("name", name);
    findSection("custom")->children().append(node.get());
    return &node->attributes();
}

std::string UIDescription::colorName(RgbaColor color) {
    // The first entry with an equal color wins, and built-ins count too, so pure opaque black
    // comes back as "~ BlackCColor" unless an earlier entry matches. Empty text when no entry
    // matches.
    for (const Shared<UINode>& child : entries("colors"))
        if (auto* node = typed<UIColorNode>(child.get()); node && node->color() == color)
            return std::string(node->nameAttribute());
    return {};
}

std::string UIDescription::fontName(const CFont* font) {
    if (!font)
        return {};
    for (const Shared<UINode>& child : entries("fonts")) {
        auto* node = typed<UIFontNode>(child.get());
        CFont* f = node ? node->font() : nullptr;
        // A font matches when it is the same object or has the same family, size and style.
        if (f && (f == font || (f->family() == font->family() && f->size() == font->size() &&
                                f->style() == font->style())))
            return std::string(node->nameAttribute());
    }
    return {};
}

std::string UIDescription::bitmapName(const CBitmap* bitmap) {
    if (!bitmap)
        return {};
    for (const Shared<UINode>& child : entries("bitmaps")) {
        auto* node = typed<UIBitmapNode>(child.get());
        // Matches the loaded bitmap itself or, for a bitmap from a named resource, a "path"
        // attribute equal to that name.
        if (node && (node->loadedBitmap() == bitmap ||
                     (bitmap->resource().isByName() && node->attributes().get("path") &&
                      *node->attributes().get("path") == bitmap->resource().name())))
            return std::string(node->nameAttribute());
    }
    return {};
}

std::string UIDescription::tagName(std::int32_t tag) {
    for (const Shared<UINode>& child : entries("control-tags"))
        if (auto* node = typed<UIControlTagNode>(child.get()); node && node->tag() == tag)
            return std::string(node->nameAttribute());
    return {};
}

UINode* UIDescription::findTemplate(std::string_view name) const {
    if (!root_)
        return nullptr;
    for (const Shared<UINode>& child : root_->children())
        if (child->name() == "template" && child->nameAttribute() == name)
            return child.get();
    return nullptr;
}

bool UIDescription::saveDescription(const std::string& fileName, bool resourceScript) {
    {
        std::ofstream out(fileName, std::ios::binary);
        writeDescription(out);
        if (!out.flush())
            return false;
    }
    if (!resourceScript)
        return true;
    // Replaces the last extension: "ui/editor.uidesc" gives "ui/editor.rc". A name with no dot
    // keeps its whole text, so "editor" gives "editor.rc".
    std::string scriptName = fileName.substr(0, fileName.rfind('.')) + ".rc";
    std::ofstream script(scriptName, std::ios::binary);
    writeResourceScript(script);
    return static_cast<bool>(script.flush());
}

void UIDescription::writeDescription(std::ostream& out) {
    // Sent before the root is read, so the tree is written as it stands after the message is
    // handled.
    broadcast(kMessageBeforeSave);
    if (!root_)
        root_ = Shared<UINode>::adopt(new UINode(std::string(kRootName)));
    // Overwrites any version the document had on each save.
    root_->attributes().set("version", "1");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    writeNode(out, *root_, nullptr, 0);
}

void UIDescription::writeResourceScript(std::ostream& out) {
    // Writes one line for each bitmap with a non-empty path, each ended by a lone carriage return;
    // bitmaps with no path are skipped.
    for (const Shared<UINode>& child : entries("bitmaps")) {
        const std::string* path = child->attributes().get("path");
        if (path && !path->empty())
            out << *path << "\t PNG \"" << *path << "\"\r";
    }
}

} // namespace KYTGUI
