// The tagged byte blocks of a view.
#include "kytgui/ViewAttributes.h"

#include <algorithm>

namespace KYTGUI {

// A linear search. set keeps at most one entry per tag, so the first match is the only one.
const ViewAttributes::Entry* ViewAttributes::find(AttributeTag tag) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [tag](const Entry& e) { return e.tag == tag; });
    return it == entries_.end() ? nullptr : &*it;
}

void ViewAttributes::set(AttributeTag tag, std::span<const std::byte> data) {
    // The copy is taken before any entry is replaced, so data may view a block already in this
    // store.
    std::vector<std::byte> copy(data.begin(), data.end());
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [tag](const Entry& e) { return e.tag == tag; });
    if (it != entries_.end())
        it->data = std::move(copy);
    else
        entries_.push_back({tag, std::move(copy)});
}

void ViewAttributes::setText(AttributeTag tag, std::string_view text) {
    // Sized one past the text and zero-filled, so the last byte is still the terminator after the
    // copy.
    std::vector<std::byte> bytes(text.size() + 1, std::byte{0});
    std::transform(text.begin(), text.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    set(tag, bytes);
}

bool ViewAttributes::remove(AttributeTag tag) {
    // True only if an entry with this tag was there.
    return std::erase_if(entries_, [tag](const Entry& e) { return e.tag == tag; }) > 0;
}

std::optional<std::span<const std::byte>> ViewAttributes::get(AttributeTag tag) const {
    const Entry* entry = find(tag);
    if (!entry)
        return std::nullopt;
    // Views the stored vector's memory directly; nothing is copied.
    return std::span<const std::byte>(entry->data);
}

std::optional<std::string_view> ViewAttributes::text(AttributeTag tag) const {
    const Entry* entry = find(tag);
    if (!entry)
        return std::nullopt;
    // find answers npos when the block has no zero, and substr then keeps the whole block; a zero
    // inside the text cuts it short there.
    std::string_view all(reinterpret_cast<const char*>(entry->data.data()), entry->data.size());
    // Blocks written by others need not end in a zero byte; never read past the block.
    return all.substr(0, all.find('\0'));
}

} // namespace KYTGUI
