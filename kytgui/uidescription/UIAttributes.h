// The attributes of a UI description element: names to value strings, ordered by name.
#pragma once

#include "kytgui/CBaseObject.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace KYTGUI {

class UIAttributes : public CBaseObject {
public:
    using Map = std::map<std::string, std::string, std::less<>>;

    // Replaces the value the name had.
    void set(std::string_view name, std::string_view value) {
        values_.insert_or_assign(std::string(name), std::string(value));
    }
    void remove(std::string_view name) {
        if (auto it = values_.find(name); it != values_.end())
            values_.erase(it);
    }
    // Null when the attribute is absent; valid until the attribute is set or removed.
    const std::string* get(std::string_view name) const {
        auto it = values_.find(name);
        return it == values_.end() ? nullptr : &it->second;
    }
    bool has(std::string_view name) const { return values_.find(name) != values_.end(); }
    std::size_t size() const { return values_.size(); }
    // Byte-wise name order, the order they are written in.
    const Map& values() const { return values_; }

    bool operator==(const UIAttributes& other) const { return values_ == other.values_; }

    bool isClass(std::string_view name) const override {
        return name == "UIAttributes" || CBaseObject::isClass(name);
    }

private:
    ~UIAttributes() override = default;

    Map values_;
};

} // namespace KYTGUI
