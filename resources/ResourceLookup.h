// Resources compiled into the module: found by type and by name (any case) or number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Resources {

struct Entry {
    const char* type;            // "PNG", "DATA", "KytBinary", ...
    const char* name;            // null for a numbered resource
    std::uint16_t number;        // meaningful when name is null
    const unsigned char* data;
    std::size_t size;

    std::span<const unsigned char> bytes() const { return {data, size}; }
};

// The module's own table, written by the build (kyt_embed_resources).
std::span<const Entry> moduleTable();

// Type and name are compared without regard to case. Null when there is no such resource.
[[nodiscard]] const Entry* find(std::span<const Entry> table, std::string_view type,
                                std::string_view name);
[[nodiscard]] const Entry* find(std::span<const Entry> table, std::string_view type,
                                std::uint16_t number);

[[nodiscard]] inline const Entry* find(std::string_view type, std::string_view name) {
    return find(moduleTable(), type, name);
}
[[nodiscard]] inline const Entry* find(std::string_view type, std::uint16_t number) {
    return find(moduleTable(), type, number);
}

} // namespace Resources
