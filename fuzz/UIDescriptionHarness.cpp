// Documents of any content through the UI description reader: a refused one leaves nothing
// behind, an accepted one writes back to a document that reads as the same tree, and its
// templates build into views.
#include "fuzz/FuzzCheck.h"
#include "kytgui/CView.h"
#include "kytgui/uidescription/UIDescription.h"

#include <sstream>
#include <string>

namespace {

using KYTGUI::Shared;
using KYTGUI::UIDescription;
using KYTGUI::UINode;

Shared<UIDescription> read(std::string bytes) {
    return Shared<UIDescription>::adopt(new UIDescription(UIDescription::Content{std::move(bytes)}));
}

std::string written(UIDescription& description) {
    std::ostringstream out;
    description.writeDescription(out);
    return out.str();
}

// Same names, children and non-empty attributes (empty ones are not written); built-in
// entries left aside.
bool sameTree(const UINode& a, const UINode& b) {
    if (a.name() != b.name())
        return false;
    auto nonEmpty = [](const UINode& n) {
        std::size_t count = 0;
        for (const auto& [name, value] : n.attributes().values())
            count += !value.empty();
        return count;
    };
    if (nonEmpty(a) != nonEmpty(b))
        return false;
    for (const auto& [name, value] : a.attributes().values()) {
        const std::string* other = b.attributes().get(name);
        if (!value.empty() && (!other || *other != value))
            return false;
    }
    auto ai = a.children().begin(), bi = b.children().begin();
    while (true) {
        while (ai != a.children().end() && (*ai)->isBuiltIn())
            ++ai;
        while (bi != b.children().end() && (*bi)->isBuiltIn())
            ++bi;
        if (ai == a.children().end() || bi == b.children().end())
            return ai == a.children().end() && bi == b.children().end();
        if (!sameTree(**ai, **bi))
            return false;
        ++ai;
        ++bi;
    }
}

// Nested template references multiply the views they build; a few keep each input quick.
bool fewTemplateReferences(const std::string& document) {
    std::size_t count = 0;
    for (std::size_t at = document.find("template="); at != std::string::npos;
         at = document.find("template=", at + 1))
        ++count;
    return count <= 8;
}

} // namespace

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    std::string document(reinterpret_cast<const char*>(input.data()), input.size());
    Shared<UIDescription> description = read(document);
    if (!description->parseDescription())
        return;
    expect(description->rootNode() != nullptr, "an accepted document has a root");

    std::string first = written(*description);
    Shared<UIDescription> again = read(first);
    expect(again->parseDescription(), "a written document reads again");
    expect(sameTree(*description->rootNode(), *again->rootNode()),
           "a written document reads as the same tree");
    expect(written(*again) == first, "writing is stable");

    if (!fewTemplateReferences(document))
        return;
    for (const auto& child : description->rootNode()->children()) {
        if (child->name() != "template")
            continue;
        if (KYTGUI::CView* view =
                description->instantiateTemplate(child->nameAttribute(), nullptr))
            view->dropReference();
    }
}
