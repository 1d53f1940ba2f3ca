// Creators of the plain view, the container and the control base.
#include "kytgui/CControl.h"
#include "kytgui/CViewContainer.h"
#include "kytgui/uidescription/UIViewFactory.h"
#include "kytgui/uidescription/ViewCreator.h"

#include <cctype>

namespace KYTGUI {

namespace {

namespace A = CreatorAttributes;
using Type = IViewCreator::AttributeType;

// "true" sets the flag, anything else clears it.
CreatorAttribute<CView> viewFlag(std::string_view name, bool (CView::*get)() const,
                                 void (CView::*set)(bool)) {
    // Unlike the boolean entry, this never ignores text: anything but exactly "true" clears the
    // flag, so "yes" or "" turn it off.
    return {name, Type::boolean,
            [set](CView& v, const std::string& text, UIDescription&) { (v.*set)(text == "true"); },
            [get](const CView& v, UIDescription&) -> std::optional<std::string> {
                return UIValues::formatBool((v.*get)());
            }};
}

// The code must be four characters plus the terminator. An empty value removes the stored text
// instead of storing an empty one, so reading the attribute back then gives no value.
CreatorAttribute<CView> storedText(std::string_view name, const char (&code)[5]) {
    AttributeTag tag = fourCharacterCode(code);
    return {name, Type::text,
            [tag](CView& v, const std::string& text, UIDescription&) {
                if (text.empty())
                    (void)v.attributes().remove(tag);
                else
                    v.attributes().setText(tag, text);
            },
            [tag](const CView& v, UIDescription&) -> std::optional<std::string> {
                auto text = v.attributes().text(tag);
                return text ? std::optional<std::string>(*text) : std::nullopt;
            }};
}

// In the order they are written.
constexpr std::pair<std::string_view, std::uint32_t> kAutosizeWords[] = {
    {"left", 0x1}, {"right", 0x4}, {"top", 0x2}, {"bottom", 0x8}, {"row", 0x20}, {"column", 0x10}};

// Origin moves the rect and keeps its size. Size keeps the top-left corner and sets width and
// height. Given a rect at (10, 20), size "30, 40" gives (10, 20, 40, 60). Because origin is listed
// first, a node with both is moved before it is sized.
std::vector<CreatorAttribute<CView>> viewAttributes() {
    return {
        {"origin", Type::point,
         [](CView& v, const std::string& text, UIDescription&) {
             if (auto p = UIValues::parsePoint(text))
                 v.setViewRect(v.viewRect().movedTo(*p));
         },
         [](const CView& v, UIDescription&) -> std::optional<std::string> {
             return UIValues::formatPoint(v.viewRect().topLeft());
         }},
        {"size", Type::point,
         [](CView& v, const std::string& text, UIDescription&) {
             if (auto p = UIValues::parsePoint(text)) {
                 const ViewRect& r = v.viewRect();
                 v.setViewRect({r.left, r.top, r.left + p->x, r.top + p->y});
             }
         },
         [](const CView& v, UIDescription&) -> std::optional<std::string> {
             return UIValues::formatPoint({v.viewRect().width(), v.viewRect().height()});
         }},
        A::bitmap<CView>("bitmap", &CView::backgroundBitmap, &CView::setBackgroundBitmap),
        viewFlag("transparent", &CView::isTransparent, &CView::setTransparent),
        viewFlag("mouse-enabled", &CView::isMouseEnabled, &CView::setMouseEnabled),
        {"autosize", Type::list,
         [](CView& v, const std::string& text, UIDescription&) {
             // Each word is searched for anywhere in the text, so order and separators do not
             // matter and unknown words are ignored. Text with no known word clears every flag.
             std::uint32_t flags = 0;
             for (const auto& [word, bit] : kAutosizeWords)
                 if (text.find(word) != std::string::npos)
                     flags |= bit;
             v.setAutosizeFlags(flags);
         },
         [](const CView& v, UIDescription&) -> std::optional<std::string> {
             // Written in table order, each word followed by a space.
             std::string words;
             for (const auto& [word, bit] : kAutosizeWords)
                 if (v.autosizeFlags() & bit)
                     words.append(word).append(" ");
             return words;
         }},
        storedText("tooltip", UIViewTags::kTooltip),
        storedText("custom-view-name", UIViewTags::kCustomViewName),
        storedText("sub-controller", UIViewTags::kSubController),
    };
}

// Empty text clears both the tag (to -1) and the listener.
void applyControlTag(CControl& control, const std::string& text, UIDescription& description) {
    if (text.empty()) {
        control.assignTag(-1);
        control.setListener(nullptr);
        return;
    }
    // Tag names defined in the description come first. Text starting with a digit is read as a
    // number only when no tag has that name, so "7" becomes 7 unless "7" is a named tag.
    std::int32_t tag = description.lookupTag(text);
    if (tag == -1 && std::isdigit(static_cast<unsigned char>(text[0])))
        tag = UIValues::parseInteger(text).value_or(-1);
    // Text that resolves to nothing leaves the control's tag and listener as they were.
    if (tag == -1)
        return;
    control.assignTag(tag);
    IController* controller = description.controller();
    // The listener is looked up by the text as written, not by the numeric tag.
    control.setListener(controller ? controller->listenerForName(text) : nullptr);
}

std::vector<CreatorAttribute<CControl>> controlAttributes() {
    return {
        A::number<CControl>("default-value", &CControl::defaultValue, &CControl::setDefaultValue),
        A::number<CControl>("min-value", &CControl::minimum, &CControl::setMinimum),
        A::number<CControl>("max-value", &CControl::maximum, &CControl::setMaximum),
        A::number<CControl>("wheel-inc-value", &CControl::wheelIncrement,
                            &CControl::setWheelIncrement),
        A::point<CControl>("background-offset", &CControl::backgroundOffset,
                           &CControl::setBackgroundOffset),
        {"control-tag", Type::tag, applyControlTag,
         [](const CControl& c, UIDescription& description) -> std::optional<std::string> {
             // -1 stands for no tag, which has no text. Otherwise the tag's name is preferred and
             // its decimal value is the fallback.
             if (c.tag() == -1)
                 return std::nullopt;
             std::string name = description.tagName(c.tag());
             return name.empty() ? std::to_string(c.tag()) : name;
         }},
    };
}

} // namespace

// Function-local statics are built once, on the first call, and live until the program exits, so
// the pointers handed to add stay valid. Only the container makes a non-empty rect by default.
// Both the container and the control name CView as their base, so CView's table runs after theirs.
void addViewCreators(const CreatorRegistrar& add) {
    static const ViewCreator<CView> view(
        "CView", "", [](const UIAttributes&) { return new CView({}); }, viewAttributes());
    static const ViewCreator<CViewContainer> container(
        "CViewContainer", "CView",
        [](const UIAttributes&) { return new CViewContainer({0, 0, 100, 100}); },
        {A::color<CViewContainer>("background-color", &CViewContainer::backgroundColor,
                                  &CViewContainer::setBackgroundColor)});
    static const ViewCreator<CControl> control(
        "CControl", "CView", [](const UIAttributes&) { return new CControl({}); },
        controlAttributes());
    add(&view);
    add(&container);
    add(&control);
}

} // namespace KYTGUI
