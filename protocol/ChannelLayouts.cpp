// Channel layouts live in C memory: a header and a run of descriptors of host-given length.
#include "protocol/ChannelLayouts.h"

#include "protocol/BoundedText.h"

#include <cstdlib>
#include <cstring>

namespace KytPlugin {
namespace {

// The declared array holds two descriptors; the allocation holds count of them.
ChannelDescriptor* descriptorAt(ChannelLayout* layout, std::int32_t i) {
    auto* bytes = reinterpret_cast<unsigned char*>(layout) + kChannelLayoutHeaderSize;
    return reinterpret_cast<ChannelDescriptor*>(bytes) + i;
}

const ChannelDescriptor* descriptorAt(const ChannelLayout* layout, std::int32_t i) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(layout) + kChannelLayoutHeaderSize;
    return reinterpret_cast<const ChannelDescriptor*>(bytes) + i;
}

} // namespace

bool allocateChannelLayout(ChannelLayout** slot, std::int32_t count) noexcept {
    if (!slot)
        return false;
    releaseChannelLayout(slot);
    if (count < 0)
        return false;
    auto* layout = static_cast<ChannelLayout*>(std::calloc(1, channelLayoutSize(count)));
    if (!layout)
        return false;
    layout->count = count;
    *slot = layout;
    return true;
}

bool releaseChannelLayout(ChannelLayout** slot) noexcept {
    if (!slot)
        return false;
    std::free(*slot);
    *slot = nullptr;
    return true;
}

bool copyChannelDescriptor(ChannelDescriptor* to, const ChannelDescriptor* from) noexcept {
    if (!to || !from)
        return false;
    if (to == from)
        return true;
    copyBounded(to->name, boundedView(from->name, kChannelNameSize), kChannelNameSize);
    to->type = from->type;
    std::memcpy(to->position, from->position, sizeof to->position);
    std::memcpy(to->reserved, from->reserved, sizeof to->reserved);
    return true;
}

bool copyChannelLayout(ChannelLayout** to, const ChannelLayout* from) noexcept {
    if (!to || !from)
        return false;
    // Copying a layout onto itself must not free the source first.
    if (*to == from)
        return true;
    if (!allocateChannelLayout(to, from->count))
        return false;
    (*to)->kind = from->kind;
    bool copied = true;
    for (std::int32_t i = 0; i < from->count; ++i)
        copied = copyChannelDescriptor(descriptorAt(*to, i), descriptorAt(from, i)) && copied;
    return copied;
}

} // namespace KytPlugin
