// Creators of the check box and of the text views: parameter display, label, text edit and
// option menu.
#include "kytgui/CCheckBox.h"
#include "kytgui/COptionMenu.h"
#include "kytgui/CParamDisplay.h"
#include "kytgui/CTextEdit.h"
#include "kytgui/CTextLabel.h"
#include "kytgui/uidescription/ViewCreator.h"

namespace KYTGUI {

namespace {

namespace A = CreatorAttributes;
using Type = IViewCreator::AttributeType;

// The title is copied exactly as given, with no parsing; empty text is allowed.
std::vector<CreatorAttribute<CCheckBox>> checkBoxAttributes() {
    using V = CCheckBox;
    using S = std::uint32_t;
    return {
        {"title", Type::text,
         [](V& v, const std::string& text, UIDescription&) { v.setTitle(text); },
         [](const V& v, UIDescription&) -> std::optional<std::string> { return v.title(); }},
        A::font<V>("font", &V::font, &V::setFont),
        A::color<V>("font-color", &V::fontColor, &V::setFontColor),
        A::color<V>("boxframe-color", &V::boxFrameColor, &V::setBoxFrameColor),
        A::color<V>("boxfill-color", &V::boxFillColor, &V::setBoxFillColor),
        A::color<V>("checkmark-color", &V::checkMarkColor, &V::setCheckMarkColor),
        A::styleBit<V, S>("draw-crossbox", &V::style, &V::setStyle, kCheckBoxCross),
        A::styleBit<V, S>("autosize-to-fit", &V::style, &V::setStyle, kCheckBoxFitToTitle),
    };
}

// Maps description words to alignments. The getter writes the first word whose alignment matches
// the view's.
constexpr std::pair<std::string_view, TextAlign> kAlignments[] = {
    {"left", TextAlign::left}, {"center", TextAlign::center}, {"right", TextAlign::right}};

std::vector<CreatorAttribute<CParamDisplay>> displayAttributes() {
    using V = CParamDisplay;
    using S = std::uint32_t;
    return {
        A::font<V>("font", &V::font, &V::setFont),
        A::color<V>("font-color", &V::fontColor, &V::setFontColor),
        A::color<V>("back-color", &V::backColor, &V::setBackColor),
        A::color<V>("frame-color", &V::frameColor, &V::setFrameColor),
        A::color<V>("shadow-color", &V::shadowColor, &V::setShadowColor),
        A::point<V>("text-inset", &V::textInset, &V::setTextInset),
        A::boolean<V>("font-antialias", &V::antialias, &V::setAntialias),
        {"text-alignment", Type::text,
         [](V& v, const std::string& text, UIDescription&) {
             // Any text other than "left" or "right" centres the text, empty or misspelled words
             // included, so this setter never rejects a value.
             v.setHorizontalAlignment(text == "left"    ? TextAlign::left
                                      : text == "right" ? TextAlign::right
                                                        : TextAlign::center);
         },
         [](const V& v, UIDescription&) -> std::optional<std::string> {
             for (const auto& [word, alignment] : kAlignments)
                 if (v.horizontalAlignment() == alignment)
                     return std::string(word);
             // An alignment missing from kAlignments gives no text.
             return std::nullopt;
         },
         {"left", "center", "right"}},
        A::number<V>("round-rect-radius", &V::roundRectRadius, &V::setRoundRectRadius),
        A::styleBit<V, S>("style-3D-in", &V::style, &V::setStyle, kParam3DIn),
        A::styleBit<V, S>("style-3D-out", &V::style, &V::setStyle, kParam3DOut),
        A::styleBit<V, S>("style-no-frame", &V::style, &V::setStyle, kParamNoFrame),
        A::styleBit<V, S>("style-no-text", &V::style, &V::setStyle, kParamNoText),
        A::styleBit<V, S>("style-no-draw", &V::style, &V::setStyle, kParamNoDraw),
        A::styleBit<V, S>("style-shadow-text", &V::style, &V::setStyle, kParamShadowText),
        A::styleBit<V, S>("style-round-rect", &V::style, &V::setStyle, kParamRoundRect),
    };
}

// The same word-to-value table as kAlignments, here for the label's truncation mode.
constexpr std::pair<std::string_view, TextTruncation> kTruncations[] = {
    {"none", TextTruncation::none}, {"head", TextTruncation::head}, {"tail", TextTruncation::tail}};

std::vector<CreatorAttribute<CTextLabel>> labelAttributes() {
    using V = CTextLabel;
    return {
        {"title", Type::text, [](V& v, const std::string& text, UIDescription&) { v.setText(text); },
         [](const V& v, UIDescription&) -> std::optional<std::string> { return v.text(); }},
        {"truncate-mode", Type::text,
         [](V& v, const std::string& text, UIDescription&) {
             // Unknown words, empty text included, fall back to no truncation.
             v.setTruncation(text == "head"   ? TextTruncation::head
                             : text == "tail" ? TextTruncation::tail
                                              : TextTruncation::none);
         },
         [](const V& v, UIDescription&) -> std::optional<std::string> {
             for (const auto& [word, truncation] : kTruncations)
                 if (v.truncation() == truncation)
                     return std::string(word);
             // A truncation missing from kTruncations gives no text.
             return std::nullopt;
         },
         {"none", "head", "tail"}},
    };
}

// Both entries share the menu's one style word, each with its own flag.
std::vector<CreatorAttribute<COptionMenu>> menuAttributes() {
    using V = COptionMenu;
    using S = std::uint32_t;
    return {
        A::styleBit<V, S>("menu-popup-style", &V::style, &V::setStyle, kOptionMenuPopupStyle),
        A::styleBit<V, S>("menu-check-style", &V::style, &V::setStyle, kOptionMenuCheckStyle),
    };
}

} // namespace

void addTextCreators(const CreatorRegistrar& add) {
    // Unlike the other creators, the check box starts with a 100 by 20 rect and the title "Title",
    // not an empty default.
    static const ViewCreator<CCheckBox> checkBox(
        "CCheckBox", "CControl",
        [](const UIAttributes&) { return new CCheckBox({0, 0, 100, 20}, nullptr, -1, "Title"); },
        checkBoxAttributes());
    static const ViewCreator<CParamDisplay> display(
        "CParamDisplay", "CControl", [](const UIAttributes&) { return new CParamDisplay({}); },
        displayAttributes());
    // CTextLabel chains to CParamDisplay, and CTextEdit in turn to CTextLabel, so a text edit gets
    // the display attributes, the label attributes and its own single attribute.
    static const ViewCreator<CTextLabel> label(
        "CTextLabel", "CParamDisplay", [](const UIAttributes&) { return new CTextLabel({}); },
        labelAttributes());
    static const ViewCreator<CTextEdit> edit(
        "CTextEdit", "CTextLabel", [](const UIAttributes&) { return new CTextEdit({}); },
        {A::boolean<CTextEdit>("immediate-text-change", &CTextEdit::immediateTextChange,
                               &CTextEdit::setImmediateTextChange)});
    // Built with its default constructor and chained to CParamDisplay for its font, colors and
    // frame styles.
    static const ViewCreator<COptionMenu> menu(
        "COptionMenu", "CParamDisplay", [](const UIAttributes&) { return new COptionMenu; },
        menuAttributes());
    // As with the control creators, the statics outlive every call, so each call passes the same
    // five pointers.
    for (const IViewCreator* creator :
         std::initializer_list<const IViewCreator*>{&checkBox, &display, &label, &edit, &menu})
        add(creator);
}

} // namespace KYTGUI
