// A view creator described by a table of attributes: each entry knows its name, type, how to
// apply a value to a view of the class and how to read it back as text.
#pragma once

#include "kytgui/CBitmap.h"
#include "kytgui/CFont.h"
#include "kytgui/CView.h"
#include "kytgui/Geometry.h"
#include "kytgui/RgbaColor.h"
#include "kytgui/uidescription/IViewCreator.h"
#include "kytgui/uidescription/UIAttributes.h"
#include "kytgui/uidescription/UIDescription.h"
#include "kytgui/uidescription/UIValues.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KYTGUI {

// One row of a creator's table for view class V. The apply function turns description text into a
// change on the view, and the value function turns the view's state back into text for
// attributeValue. The choices list is what possibleValues reports.
template <class V> struct CreatorAttribute {
    using Apply = std::function<void(V&, const std::string&, UIDescription&)>;
    // None when the view's state has no text in the description.
    using Value = std::function<std::optional<std::string>(const V&, UIDescription&)>;

    // The name is kept as a string_view and not copied, so the text it views must outlive the
    // entry. Every shown caller passes a string literal.
    CreatorAttribute(std::string_view name, IViewCreator::AttributeType type, Apply apply,
                     Value value, std::vector<std::string> choices = {})
        : name(name), type(type), apply(std::move(apply)), value(std::move(value)),
          choices(std::move(choices)) {}

    // Matched exactly against the keys of a node's attributes by applyAttributes, and against
    // queried names by find.
    std::string_view name;
    IViewCreator::AttributeType type;
    Apply apply;
    Value value;
    // Empty for free-form values; possibleValues answers false for such an entry.
    std::vector<std::string> choices; // for a word out of a fixed set
};

// Holds one class's table of attributes. Its class name and base name are the links the factory
// follows when it walks a chain from the most derived class towards the root class. V is the view
// type that the table's functions expect.
template <class V> class ViewCreator final : public IViewCreator {
public:
    using Make = std::function<CView*(const UIAttributes&)>;
    // Runs after the attributes present were applied, for what depends on absent ones.
    using Finish = std::function<void(V&, const UIAttributes&)>;

    // Both names are views and are not copied. The finish step is optional, and an empty one is
    // skipped.
    ViewCreator(std::string_view className, std::string_view baseName, Make make,
                std::vector<CreatorAttribute<V>> attributes, Finish finish = {})
        : className_(className), baseName_(baseName), make_(std::move(make)),
          attributes_(std::move(attributes)), finish_(std::move(finish)) {}

    std::string_view viewClassName() const override { return className_; }
    std::string_view baseClassName() const override { return baseName_; }

    // Only the node's attributes reach the make function; the description is not passed on.
    CView* createView(const UIAttributes& attributes, UIDescription&) const override {
        return make_(attributes);
    }

    // Returns false when the view is not a V, and the factory then stops the chain.
    bool applyAttributes(CView& view, const UIAttributes& attributes,
                         UIDescription& description) const override {
        auto* typed = dynamic_cast<V*>(&view);
        if (!typed)
            return false;
        // Entries run in table order, and only for names present on the node. A value an entry
        // cannot parse leaves the view unchanged rather than failing the call.
        for (const CreatorAttribute<V>& attribute : attributes_)
            if (const std::string* value = attributes.get(attribute.name))
                attribute.apply(*typed, *value, description);
        // Runs even when none of this class's attributes were present.
        if (finish_)
            finish_(*typed, attributes);
        return true;
    }

    // Appends to the caller's list without clearing it, so calls along a chain can gather every
    // level's names into one list.
    void attributeNames(std::vector<std::string>& names) const override {
        for (const CreatorAttribute<V>& attribute : attributes_)
            names.emplace_back(attribute.name);
    }

    // Only this class's own table is searched, so a name that belongs to a base class gives
    // unknown here.
    AttributeType attributeType(std::string_view name) const override {
        const CreatorAttribute<V>* attribute = find(name);
        return attribute ? attribute->type : AttributeType::unknown;
    }

    // Returns false, leaving the output untouched, when the view is not a V, the name is not in
    // this table, or the entry has no text for the view's state.
    bool attributeValue(const CView& view, std::string_view name, std::string& value,
                        UIDescription& description) const override {
        const auto* typed = dynamic_cast<const V*>(&view);
        const CreatorAttribute<V>* attribute = find(name);
        if (!typed || !attribute)
            return false;
        std::optional<std::string> text = attribute->value(*typed, description);
        if (!text)
            return false;
        value = std::move(*text);
        return true;
    }

    // On success the caller's list is replaced, not appended to.
    bool possibleValues(std::string_view name, std::vector<std::string>& values) const override {
        const CreatorAttribute<V>* attribute = find(name);
        if (!attribute || attribute->choices.empty())
            return false;
        values = attribute->choices;
        return true;
    }

private:
    // A linear search, so on duplicate names the first entry wins.
    const CreatorAttribute<V>* find(std::string_view name) const {
        for (const CreatorAttribute<V>& attribute : attributes_)
            if (attribute.name == name)
                return &attribute;
        return nullptr;
    }

    // Non-owning views of the names handed to the constructor.
    std::string_view className_;
    std::string_view baseName_;
    Make make_;
    std::vector<CreatorAttribute<V>> attributes_;
    Finish finish_;
};

// Entries for the common kinds of attribute, over a getter and a setter of the class.
namespace CreatorAttributes {

using Type = IViewCreator::AttributeType;

// Text other than "true" or "false" leaves the setter uncalled.
template <class V, class G, class S>
CreatorAttribute<V> boolean(std::string_view name, G (V::*get)() const, void (V::*set)(S)) {
    return {name, Type::boolean,
            [set](V& v, const std::string& text, UIDescription&) {
                if (auto on = UIValues::parseBool(text))
                    (v.*set)(*on);
            },
            [get](const V& v, UIDescription&) -> std::optional<std::string> {
                return UIValues::formatBool((v.*get)());
            }};
}

// One bit of a style word: "true" sets it, "false" clears it.
template <class V, class W>
CreatorAttribute<V> styleBit(std::string_view name, W (V::*get)() const, void (V::*set)(W),
                             W bit) {
    // A read-modify-write of the whole word. For example, with word 0x5 and bit 0x2, "true" stores
    // 0x7; with bit 0x4, "false" stores 0x1. The other bits are preserved.
    return {name, Type::boolean,
            [get, set, bit](V& v, const std::string& text, UIDescription&) {
                if (auto on = UIValues::parseBool(text))
                    (v.*set)(*on ? ((v.*get)() | bit) : ((v.*get)() & ~bit));
            },
            [get, bit](const V& v, UIDescription&) -> std::optional<std::string> {
                // Reports "true" when the bit is set, whatever the other bits hold.
                return UIValues::formatBool(((v.*get)() & bit) != 0);
            }};
}

// Parses as a double, then casts to T. For an integral T the fraction is dropped, so "2.9" sets 2.
// The value is written back with six significant digits.
template <class V, class T>
CreatorAttribute<V> number(std::string_view name, T (V::*get)() const, void (V::*set)(T)) {
    return {name, Type::number,
            [set](V& v, const std::string& text, UIDescription&) {
                if (auto value = UIValues::parseNumber(text))
                    (v.*set)(static_cast<T>(*value));
            },
            [get](const V& v, UIDescription&) -> std::optional<std::string> {
                return UIValues::formatNumber((v.*get)());
            }};
}

// parseInteger reads only the leading digits, so "12px" sets 12. The value is written back through
// std::to_string, in plain decimal.
template <class V, class T>
CreatorAttribute<V> integer(std::string_view name, T (V::*get)() const, void (V::*set)(T)) {
    return {name, Type::integer,
            [set](V& v, const std::string& text, UIDescription&) {
                if (auto value = UIValues::parseInteger(text))
                    (v.*set)(static_cast<T>(*value));
            },
            [get](const V& v, UIDescription&) -> std::optional<std::string> {
                return std::to_string((v.*get)());
            }};
}

// Needs exactly two comma-separated parts; otherwise nothing is set.
template <class V>
CreatorAttribute<V> point(std::string_view name, ViewPoint (V::*get)() const,
                          void (V::*set)(ViewPoint)) {
    return {name, Type::point,
            [set](V& v, const std::string& text, UIDescription&) {
                if (auto p = UIValues::parsePoint(text))
                    (v.*set)(*p);
            },
            [get](const V& v, UIDescription&) -> std::optional<std::string> {
                return UIValues::formatPoint((v.*get)());
            }};
}

// A colour is written by name when the description has one for it, otherwise as hex.
template <class V>
CreatorAttribute<V> color(std::string_view name, RgbaColor (V::*get)() const,
                          void (V::*set)(RgbaColor)) {
    // The text is resolved by the description, and a name it cannot resolve leaves the colour
    // unchanged.
    return {name, Type::color,
            [set](V& v, const std::string& text, UIDescription& description) {
                if (auto c = description.lookupColor(text))
                    (v.*set)(*c);
            },
            [get](const V& v, UIDescription& description) -> std::optional<std::string> {
                RgbaColor c = (v.*get)();
                std::string named = description.colorName(c);
                // colorName yields empty when no name matches, and the value then falls back to
                // the "#rrggbbaa" form.
                return named.empty() ? UIValues::formatHexColor(c) : named;
            }};
}

// An unresolved font name leaves the current font in place.
template <class V>
CreatorAttribute<V> font(std::string_view name, CFont* (V::*get)() const,
                         void (V::*set)(CFont*)) {
    return {name, Type::font,
            [set](V& v, const std::string& text, UIDescription& description) {
                if (CFont* f = description.lookupFont(text))
                    (v.*set)(f);
            },
            [get](const V& v, UIDescription& description) -> std::optional<std::string> {
                std::string named = description.fontName((v.*get)());
                // A font with no name in the description has no text at all, so attributeValue
                // reports false for it.
                return named.empty() ? std::nullopt : std::optional(named);
            }};
}

// Same pattern as font: lookup by name to set, name back to read, and no text when unnamed.
template <class V>
CreatorAttribute<V> bitmap(std::string_view name, CBitmap* (V::*get)() const,
                           void (V::*set)(CBitmap*)) {
    return {name, Type::bitmap,
            [set](V& v, const std::string& text, UIDescription& description) {
                if (CBitmap* b = description.lookupBitmap(text))
                    (v.*set)(b);
            },
            [get](const V& v, UIDescription& description) -> std::optional<std::string> {
                std::string named = description.bitmapName((v.*get)());
                return named.empty() ? std::nullopt : std::optional(named);
            }};
}

} // namespace CreatorAttributes

// The registry's side: every stock creator, grouped by the files that define them.
using CreatorRegistrar = std::function<void(const IViewCreator*)>;
// Each of these hands add a pointer to each of its creators. The registry keeps only the pointers,
// so the creators must stay alive for as long as the registry does.
void addViewCreators(const CreatorRegistrar& add);
void addControlCreators(const CreatorRegistrar& add);
void addTextCreators(const CreatorRegistrar& add);

} // namespace KYTGUI
