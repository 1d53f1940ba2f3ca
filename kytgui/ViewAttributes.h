// A view's small store of byte blocks, each under a 32-bit tag (often a four-character code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace KYTGUI {

using AttributeTag = std::uint32_t;

// 'abcd' as the tag a four-character code stands for.
constexpr AttributeTag fourCharacterCode(const char (&code)[5]) {
    return (AttributeTag(std::uint8_t(code[0])) << 24) |
           (AttributeTag(std::uint8_t(code[1])) << 16) |
           (AttributeTag(std::uint8_t(code[2])) << 8) | AttributeTag(std::uint8_t(code[3]));
}

class ViewAttributes {
public:
    // Replaces what was stored under the tag.
    void set(AttributeTag tag, std::span<const std::byte> data);
    void setText(AttributeTag tag, std::string_view text); // stored with its terminating zero
    [[nodiscard]] bool remove(AttributeTag tag);

    // Empty optional when nothing is stored; the span stays valid until the tag is written.
    std::optional<std::span<const std::byte>> get(AttributeTag tag) const;
    std::optional<std::string_view> text(AttributeTag tag) const; // without the zero byte
    bool has(AttributeTag tag) const { return find(tag) != nullptr; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        AttributeTag tag;
        std::vector<std::byte> data;
    };
    const Entry* find(AttributeTag tag) const;

    std::vector<Entry> entries_;
};

} // namespace KYTGUI
