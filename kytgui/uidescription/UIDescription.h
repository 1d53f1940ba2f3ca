// A UI description: the tree read from its XML, lookups of its named bitmaps, fonts, colours
// and control tags, instantiation of its templates into views, and writing it back.
#pragma once

#include "kytgui/CBaseObject.h"
#include "kytgui/CBitmap.h"
#include "kytgui/CControlListener.h"
#include "kytgui/CFont.h"
#include "kytgui/IDependency.h"
#include "kytgui/ResourceRef.h"
#include "kytgui/RgbaColor.h"
#include "kytgui/Shared.h"
#include "kytgui/uidescription/UINode.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KYTGUI {

class CView;
class UIViewFactory;

inline constexpr std::string_view kMessageBeforeSave = "kMessageBeforeSave";

// The resource type descriptions are read from.
inline constexpr const char* kUIDescriptionResourceType = "DATA";

class UIDescription : public CBaseObject, public IDependency {
public:
    // The document as bytes in memory instead of a resource.
    struct Content {
        std::string bytes;
    };

    // Without a factory, the process-wide default one.
    explicit UIDescription(const ResourceRef& resource, UIViewFactory* factory = nullptr);
    explicit UIDescription(Content content, UIViewFactory* factory = nullptr);

    // Reads once; later calls answer what the first one did (true when already parsed).
    // False for a missing resource or a refused document; what was read before the refusal
    // stays.
    [[nodiscard]] bool parseDescription();

    // The root, or null before a document has been read.
    UINode* rootNode() const { return root_.get(); }
    // The root child of that element name, created empty and appended when missing.
    UINode* findSection(std::string_view name);
    // Lookups never add sections, so they leave the tree as it is while callers walk it.
    UINode* findNamedNode(std::string_view section, std::string_view name) const;
    // The first root child "template" of that name; templates are not one section.
    UINode* findTemplate(std::string_view name) const;

    CBitmap* lookupBitmap(std::string_view name);
    CFont* lookupFont(std::string_view name);
    // A colour name, or the name itself as #rrggbb or #rrggbbaa.
    std::optional<RgbaColor> lookupColor(std::string_view name);
    // The control tag of that name (-1 when none), then the current controller's verdict.
    std::int32_t lookupTag(std::string_view name);
    UIAttributes* customAttributes(std::string_view name, bool create);

    // The first entry that matches, empty when none does.
    std::string colorName(RgbaColor color);
    std::string fontName(const CFont* font);
    std::string bitmapName(const CBitmap* bitmap);
    std::string tagName(std::int32_t tag);

    // A new view the caller owns, or null when there is no such template (or it contains
    // itself). A sub-controller made on the way is recorded on its view under 'ictr' and
    // belongs to whoever takes the view from then on.
    CView* instantiateTemplate(std::string_view name, IController* controller);
    // Builds the view of one node (a template or a view element) with the current controller.
    CView* createViewFromNode(const UINode& node);

    IController* controller() const { return controller_; }
    UIViewFactory& viewFactory() const { return *factory_; }

    // Writes the tree as XML; false when the file cannot be written. With resourceScript, a
    // companion ".rc" file lists the bitmaps' paths.
    [[nodiscard]] bool saveDescription(const std::string& fileName, bool resourceScript);
    void writeDescription(std::ostream& out);

    bool isClass(std::string_view name) const override {
        return name == "UIDescription" || CBaseObject::isClass(name);
    }

protected:
    ~UIDescription() override;

private:
    std::optional<std::string> readDocument() const;
    void addBuiltInEntries();
    UINode* existingSection(std::string_view name) const;
    std::span<const Shared<UINode>> entries(std::string_view section) const;
    void writeResourceScript(std::ostream& out);

    ResourceRef resource_;
    std::optional<Content> content_;
    Shared<UIViewFactory> factory_;
    Shared<UINode> root_;
    std::optional<bool> parsed_;
    IController* controller_ = nullptr;
    std::vector<IController*> savedControllers_;
    std::vector<const UINode*> instantiating_;
};

} // namespace KYTGUI
