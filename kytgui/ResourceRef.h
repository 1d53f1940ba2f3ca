// How a resource of the module is named: by a 16-bit number or by a name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace KYTGUI {

class ResourceRef {
public:
    enum class Kind : std::int32_t { byNumber = 0, byName = 1 };

    ResourceRef() = default;
    ResourceRef(std::uint16_t number) : number_(number) {}
    ResourceRef(std::string name) : kind_(Kind::byName), name_(std::move(name)) {}
    ResourceRef(const char* name) : ResourceRef(std::string(name ? name : "")) {}

    Kind kind() const { return kind_; }
    bool isByName() const { return kind_ == Kind::byName; }
    std::uint16_t number() const { return number_; }
    const std::string& name() const { return name_; }

    bool operator==(const ResourceRef&) const = default;

private:
    Kind kind_ = Kind::byNumber;
    std::uint16_t number_ = 0;
    std::string name_;
};

} // namespace KYTGUI
