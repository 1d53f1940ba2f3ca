// Reading the UI description with expat: bitmaps and the template's view tree.
#include "tools/artwork/UiLayout.h"

#include <expat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace Artwork {
namespace {

struct ParserRelease {
    void operator()(XML_Parser parser) const noexcept { XML_ParserFree(parser); }
};
using ParserPtr = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserRelease>;

const char* attribute(const XML_Char** attributes, std::string_view name) {
    for (int i = 0; attributes[i]; i += 2)
        if (name == attributes[i])
            return attributes[i + 1];
    return nullptr;
}

// "x, y" as two numbers; false unless there are exactly two that read completely.
bool parsePoint(const char* text, Point& point) {
    if (!text)
        return false;
    char* end = nullptr;
    point.x = std::strtod(text, &end);
    if (end == text || *end != ',')
        return false;
    const char* second = end + 1;
    point.y = std::strtod(second, &end);
    if (end == second)
        return false;
    while (*end == ' ')
        ++end;
    return *end == '\0';
}

struct Reader {
    std::string_view templateName;
    UiLayout* layout = nullptr;
    std::vector<UiBitmap> bitmaps;
    std::vector<UiView> views;
    std::vector<std::string> open; // element names from the root down
    std::vector<int> viewStack;    // views open inside the template, -1 for other elements
    bool inTemplate = false;
    std::string error;
    XML_Parser parser = nullptr;

    void fail(std::string reason) {
        if (error.empty())
            error = std::move(reason);
        XML_StopParser(parser, XML_FALSE);
    }

    void start(std::string_view name, const XML_Char** attributes) {
        if (open.empty() && name != "kytgui-ui-description")
            return fail("not a UI description: the root element is " + std::string(name));
        // A copy: adding the element may move the parent's name.
        const std::string parentName = open.empty() ? "" : open.back();
        open.emplace_back(name);
        if (parentName == "bitmaps" && name == "bitmap") {
            const char* bitmapName = attribute(attributes, "name");
            const char* path = attribute(attributes, "path");
            if (!bitmapName || !path)
                return fail("a bitmap without name or path");
            bitmaps.push_back({bitmapName, path});
            return;
        }
        const bool isTemplate = open.size() == 2 && name == "template" &&
                                attribute(attributes, "name") &&
                                templateName == attribute(attributes, "name");
        if (isTemplate)
            inTemplate = true;
        if (!inTemplate)
            return;
        if (!isTemplate && name != "view") {
            viewStack.push_back(-1);
            return;
        }
        UiView view;
        const char* className = attribute(attributes, "class");
        view.className = className ? className : "CViewContainer";
        const char* tag = attribute(attributes, "control-tag");
        view.controlTag = tag ? tag : "";
        const char* custom = attribute(attributes, "custom-view-name");
        view.customViewName = custom ? custom : "";
        const char* bitmap = attribute(attributes, "bitmap");
        view.bitmap = bitmap ? bitmap : "";
        Point origin;
        Point size;
        if (!parsePoint(attribute(attributes, "origin"), origin) ||
            !parsePoint(attribute(attributes, "size"), size))
            return fail("a view without a readable origin and size (class " + view.className + ")");
        view.parent = viewStack.empty() ? -1 : viewStack.back();
        if (!viewStack.empty() && view.parent < 0)
            return fail("a view inside an element that is not a view");
        const Point base = view.parent < 0
                               ? Point{}
                               : Point{views[view.parent].frame.x, views[view.parent].frame.y};
        view.frame = {base.x + origin.x, base.y + origin.y, size.x, size.y};
        viewStack.push_back(static_cast<int>(views.size()));
        views.push_back(std::move(view));
    }

    void end() {
        if (inTemplate) {
            viewStack.pop_back();
            if (viewStack.empty())
                inTemplate = false;
        }
        open.pop_back();
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<Reader*>(data)->start(name, attributes);
}

void XMLCALL onEnd(void* data, const XML_Char*) {
    static_cast<Reader*>(data)->end();
}

} // namespace

UiLayout UiLayout::parse(std::string_view document, std::string_view templateName) {
    ParserPtr parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        throw std::runtime_error("cannot create an XML parser");
    Reader reader;
    reader.templateName = templateName;
    reader.parser = parser.get();
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    const XML_Status status =
        XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE);
    if (!reader.error.empty())
        throw std::runtime_error("UI description: " + reader.error);
    if (status != XML_STATUS_OK)
        throw std::runtime_error(std::string("UI description: ") +
                                 XML_ErrorString(XML_GetErrorCode(parser.get())) + " at line " +
                                 std::to_string(XML_GetCurrentLineNumber(parser.get())));
    if (reader.views.empty())
        throw std::runtime_error("UI description: no template named " + std::string(templateName));
    UiLayout layout;
    layout.bitmaps_ = std::move(reader.bitmaps);
    layout.views_ = std::move(reader.views);
    return layout;
}

UiLayout UiLayout::load(const std::string& path, std::string_view templateName) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    const std::string document{std::istreambuf_iterator<char>(file), {}};
    return parse(document, templateName);
}

const UiView& UiLayout::control(std::string_view tag) const {
    for (const UiView& view : views_)
        if (view.controlTag == tag)
            return view;
    throw std::runtime_error("UI description: no control tagged " + std::string(tag));
}

const UiView& UiLayout::groupOf(std::string_view tag) const {
    const UiView& view = control(tag);
    if (view.parent < 0)
        throw std::runtime_error("UI description: control " + std::string(tag) + " has no group");
    return views_[static_cast<std::size_t>(view.parent)];
}

std::vector<const UiView*> UiLayout::withCustomName(std::string_view name) const {
    std::vector<const UiView*> found;
    for (const UiView& view : views_)
        if (view.customViewName == name)
            found.push_back(&view);
    return found;
}

} // namespace Artwork
