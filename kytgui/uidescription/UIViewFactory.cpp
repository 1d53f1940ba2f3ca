// The registry of view creators and the application of attribute chains.
#include "kytgui/uidescription/UIViewFactory.h"

#include "kytgui/CView.h"
#include "kytgui/uidescription/UIAttributes.h"
#include "kytgui/uidescription/ViewCreator.h"

#include <map>
#include <string>

namespace KYTGUI {

namespace {

using Registry = std::map<std::string_view, const IViewCreator*, std::less<>>;

// Built on first use rather than by registrars in each file: the toolkit is a static library,
// and the linker would drop creator files nothing else refers to. Read-only afterwards.
const Registry& registry() {
    static const Registry creators = [] {
        Registry r;
        CreatorRegistrar add = [&r](const IViewCreator* c) { r.emplace(c->viewClassName(), c); };
        addViewCreators(add);
        addControlCreators(add);
        addTextCreators(add);
        return r;
    }();
    return creators;
}

constexpr std::string_view kDefaultClass = "CViewContainer";

} // namespace

UIViewFactory& UIViewFactory::defaultFactory() {
    // Held for the life of the process, like the registry.
    static UIViewFactory* factory = new UIViewFactory;
    return *factory;
}

const IViewCreator* UIViewFactory::creator(std::string_view className) {
    const Registry& r = registry();
    auto it = r.find(className);
    return it == r.end() ? nullptr : it->second;
}

bool UIViewFactory::applyChain(CView& view, const IViewCreator* creator,
                               const UIAttributes& attributes, UIDescription& description) const {
    // A chain is as long as the deepest class hierarchy; the bound only guards against a
    // creator naming itself as its base.
    for (int depth = 0; creator && depth < 32; ++depth) {
        if (!creator->applyAttributes(view, attributes, description))
            return false;
        std::string_view base = creator->baseClassName();
        if (base.empty())
            return true;
        creator = UIViewFactory::creator(base);
    }
    return creator == nullptr;
}

CView* UIViewFactory::createViewFromAttributes(const UIAttributes& attributes,
                                               UIDescription& description) const {
    const std::string* className = attributes.get("class");
    const IViewCreator* maker = creator(className ? std::string_view(*className) : kDefaultClass);
    if (!maker)
        return nullptr;
    CView* view = maker->createView(attributes, description);
    if (!view)
        return nullptr;
    view->attributes().setText(fourCharacterCode(UIViewTags::kCreator), maker->viewClassName());
    applyChain(*view, maker, attributes, description);
    return view;
}

bool UIViewFactory::reapplyAttributes(CView& view, const UIAttributes& attributes,
                                      UIDescription& description) const {
    auto className = view.attributes().text(fourCharacterCode(UIViewTags::kCreator));
    const IViewCreator* maker = className ? creator(*className) : nullptr;
    return maker && applyChain(view, maker, attributes, description);
}

bool UIViewFactory::applyClassAttributes(CView& view, std::string_view className,
                                         const UIAttributes& attributes,
                                         UIDescription& description) const {
    const IViewCreator* maker = creator(className);
    if (!maker)
        return false;
    view.attributes().setText(fourCharacterCode(UIViewTags::kCreator), maker->viewClassName());
    return applyChain(view, maker, attributes, description);
}

} // namespace KYTGUI
