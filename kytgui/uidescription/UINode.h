// An element of a UI description: its name, attributes and ordered children.
#pragma once

#include "kytgui/CBaseObject.h"
#include "kytgui/Shared.h"
#include "kytgui/uidescription/UIAttributes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KYTGUI {

class UINode;

// An ordered list that holds a reference to each of its nodes.
class UIDescList : public CBaseObject {
public:
    void append(UINode* node); // adds a reference of its own
    std::size_t size() const { return nodes_.size(); }
    bool empty() const { return nodes_.empty(); }
    UINode* at(std::size_t index) const { return nodes_[index].get(); }
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

private:
    ~UIDescList() override;

    std::vector<Shared<UINode>> nodes_;
};

class UINode : public CBaseObject {
public:
    enum Flags : std::uint32_t {
        kBuiltIn = 0x1, // added by the reader, never written back
    };

    explicit UINode(std::string name);

    const std::string& name() const { return name_; }
    UIAttributes& attributes() const { return *attributes_; }
    UIDescList& children() const { return *children_; }
    std::uint32_t flags() const { return flags_; }
    void setFlags(std::uint32_t flags) { flags_ = flags; }
    bool isBuiltIn() const { return flags_ & kBuiltIn; }

    // The "name" attribute, empty when absent.
    std::string_view nameAttribute() const;

    bool isClass(std::string_view name) const override {
        return name == "UINode" || CBaseObject::isClass(name);
    }

protected:
    ~UINode() override;

private:
    std::string name_;
    Shared<UIAttributes> attributes_;
    Shared<UIDescList> children_;
    std::uint32_t flags_ = 0;
};

} // namespace KYTGUI
