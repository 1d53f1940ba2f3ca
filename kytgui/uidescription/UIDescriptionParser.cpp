// The expat side of reading a UI description.
#include "kytgui/uidescription/UIDescriptionParser.h"

#include "kytgui/uidescription/UITypedNodes.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace KYTGUI {

namespace {

// Documents are fed to expat in pieces of this many bytes: 70000 bytes go in as 32768, 32768 and
// 4464.
constexpr int kChunkSize = 32768;

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using XmlParser = std::unique_ptr<XML_ParserStruct, ParserFree>;

// These are the only names accepted for the outermost element. The second one holds views directly
// instead of sections.
constexpr std::string_view kRootName = "kytgui-ui-description";
constexpr std::string_view kViewListRootName = "kytgui-ui-description-view-list";

// These are the elements allowed directly under the description root. Anything else there refuses
// the document.
bool isSection(std::string_view name) {
    return name == "bitmaps" || name == "fonts" || name == "colors" || name == "control-tags" ||
           name == "template" || name == "custom";
}

// The typed child a section accepts; null for an element it refuses.
UINode* makeSectionEntry(std::string_view section, std::string_view element) {
    if (section == "bitmaps" && element == "bitmap")
        return new UIBitmapNode;
    if (section == "fonts" && element == "font")
        return new UIFontNode;
    if (section == "colors" && element == "color")
        return new UIColorNode;
    if (section == "control-tags" && element == "control-tag")
        return new UIControlTagNode;
    return nullptr;
}

// Direct children of these sections must be typed entries. Children of the other sections are
// plain nodes under any name.
bool hasTypedEntries(std::string_view section) {
    return section == "bitmaps" || section == "fonts" || section == "colors" ||
           section == "control-tags";
}

// Builds the tree from expat's callbacks. open_ holds the elements not yet closed, innermost last.
// Refusing stops the parser and leaves what was built so far in root.
class TreeBuilder {
public:
    explicit TreeBuilder(XML_Parser parser) : parser_(parser) {}

    Shared<UINode> root;

    void elementStart(const XML_Char* element, const XML_Char** attributes) {
        Shared<UINode> node = makeNode(element);
        // A rejected element, or one nested deeper than the limit, stops the whole parse rather
        // than being skipped.
        if (!node || open_.size() >= kMaxUIDescriptionDepth) {
            refuse();
            return;
        }
        // Expat passes attributes as name, value pairs that end with a null name.
        for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
            if (std::strlen(a[1]) > kMaxUIAttributeLength) {
                XML_StopParser(parser_, XML_FALSE);
                return;
            }
            node->attributes().set(a[0], a[1]);
        }
        // The first element becomes root and owns the tree. Each later one is retained by its
        // parent's child list, so open_ can keep plain pointers.
        if (open_.empty())
            root = node;
        else
            open_.back()->children().append(node.get());
        open_.push_back(node.get());
    }

    void refuse() { XML_StopParser(parser_, XML_FALSE); }

    void elementEnd() {
        if (!open_.empty())
            open_.pop_back();
    }

private:
    Shared<UINode> makeNode(std::string_view element) {
        auto plain = [&] { return Shared<UINode>::adopt(new UINode(std::string(element))); };
        // At depth 0 a root is accepted once, and only under one of the two root names.
        if (open_.empty()) {
            if (root)
                return {};
            if (element == kRootName || element == kViewListRootName)
                return plain();
            return {};
        }
        const UINode& parent = *open_.back();
        if (open_.size() == 1) {
            bool accepted = parent.name() == kViewListRootName
                                ? element == "view" || element == "custom"
                                : isSection(element);
            return accepted ? plain() : Shared<UINode>{};
        }
        // At depth 2 under a typed section, the entry must be that section's type. A <bitmap>
        // inside <colors> yields no node and so refuses the document.
        if (open_.size() == 2 && hasTypedEntries(parent.name()))
            return Shared<UINode>::adopt(makeSectionEntry(parent.name(), element));
        // Anything deeper, and the children of template and custom sections, is kept as a plain
        // node.
        return plain();
    }

    XML_Parser parser_;
    std::vector<UINode*> open_;
};

void XMLCALL onElementStart(void* user, const XML_Char* name, const XML_Char** attributes) {
    static_cast<TreeBuilder*>(user)->elementStart(name, attributes);
}

void XMLCALL onElementEnd(void* user, const XML_Char*) {
    static_cast<TreeBuilder*>(user)->elementEnd();
}

// A description declares no entities; refusing the declarations leaves nothing to expand.
void XMLCALL onEntityDeclaration(void* user, const XML_Char*, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
    // Any entity declaration stops the parse.
    static_cast<TreeBuilder*>(user)->refuse();
}

} // namespace

UIDescriptionParse parseUIDescription(std::span<const std::byte> document) {
    XmlParser parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        return {};
    TreeBuilder builder(parser.get());
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), onElementStart, onElementEnd);
    XML_SetEntityDeclHandler(parser.get(), onEntityDeclaration);
    // Parameter entities are never read, so no external DTD subset is loaded.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    auto feed = [&](std::span<const std::byte> chunk, bool last) {
        return XML_Parse(parser.get(), reinterpret_cast<const char*>(chunk.data()),
                         static_cast<int>(chunk.size()), last) == XML_STATUS_OK;
    };
    bool ok = true;
    for (std::size_t at = 0; ok && at < document.size(); at += kChunkSize)
        ok = feed(document.subspan(at, std::min<std::size_t>(kChunkSize, document.size() - at)),
                  false);
    // A final empty call tells expat the input is complete, so an element left unclosed is
    // reported here.
    if (ok)
        ok = feed({}, true);
    // Content after the root element has closed still counts as accepted, and the tree read up to
    // there is kept.
    if (!ok && XML_GetErrorCode(parser.get()) == XML_ERROR_JUNK_AFTER_DOC_ELEMENT)
        ok = true;
    // The root is returned even on failure. Acceptance also needs a root, so an empty document is
    // refused.
    return {builder.root, ok && builder.root};
}

} // namespace KYTGUI
