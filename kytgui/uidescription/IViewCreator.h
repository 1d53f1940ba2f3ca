// Makes the views of one class and applies, lists and writes that class's own attributes;
// the attributes of its base classes are left to their creators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KYTGUI {

class CView;
class UIAttributes;
class UIDescription;

class IViewCreator {
public:
    enum class AttributeType {
        boolean,
        integer,
        number,
        point,
        rect,
        color,
        font,
        bitmap,
        tag,
        text,
        list,
        unknown,
    };

    virtual ~IViewCreator() = default;

    virtual std::string_view viewClassName() const = 0;
    // Empty for the root of the chain.
    virtual std::string_view baseClassName() const = 0;
    // A default instance the caller owns; null when it cannot be made.
    virtual CView* createView(const UIAttributes& attributes, UIDescription& description) const = 0;
    // False when the view is not of the creator's class, which ends the chain.
    virtual bool applyAttributes(CView& view, const UIAttributes& attributes,
                                 UIDescription& description) const = 0;
    virtual void attributeNames(std::vector<std::string>& names) const = 0;
    virtual AttributeType attributeType(std::string_view name) const = 0;
    // False for a name the creator does not handle or a view not of its class.
    virtual bool attributeValue(const CView& view, std::string_view name, std::string& value,
                                UIDescription& description) const = 0;
    virtual bool possibleValues(std::string_view /*name*/,
                                std::vector<std::string>& /*values*/) const {
        return false;
    }
};

} // namespace KYTGUI
