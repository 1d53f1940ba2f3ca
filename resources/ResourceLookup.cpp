// Case-insensitive lookup over a module's resource table.
#include "resources/ResourceLookup.h"

#include <algorithm>

namespace Resources {
namespace {

char folded(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return folded(x) == folded(y);
           });
}

} // namespace

// A module that embeds nothing has an empty table; kyt_embed_resources defines the real one,
// which takes precedence.
[[gnu::weak]] std::span<const Entry> moduleTable() {
    return {};
}

const Entry* find(std::span<const Entry> table, std::string_view type, std::string_view name) {
    for (const Entry& entry : table) {
        if (entry.name && sameIgnoringCase(entry.type, type) && sameIgnoringCase(entry.name, name))
            return &entry;
    }
    return nullptr;
}

const Entry* find(std::span<const Entry> table, std::string_view type, std::uint16_t number) {
    for (const Entry& entry : table) {
        if (!entry.name && entry.number == number && sameIgnoringCase(entry.type, type))
            return &entry;
    }
    return nullptr;
}

} // namespace Resources
