// Allocating and copying the host's channel-layout records (requests 42 and 69).
#pragma once

#include "protocol/KytProtocol.h"

#include <cstddef>
#include <cstdint>

namespace KytPlugin {

[[nodiscard]] constexpr std::size_t channelLayoutSize(std::int32_t count) noexcept {
    return kChannelLayoutHeaderSize + sizeof(ChannelDescriptor) * static_cast<std::size_t>(count);
}

// Frees the layout in *slot and stores a zeroed layout for count descriptors, or null and false
// when count is negative or memory is short. Layouts made here are freed with
// releaseChannelLayout only.
[[nodiscard]] bool allocateChannelLayout(ChannelLayout** slot, std::int32_t count) noexcept;

// Frees the layout in *slot and clears the slot; false for a null slot.
bool releaseChannelLayout(ChannelLayout** slot) noexcept;

// Copies position, name (cut to 63 characters), type and the reserved bytes.
[[nodiscard]] bool copyChannelDescriptor(ChannelDescriptor* to,
                                         const ChannelDescriptor* from) noexcept;

// Replaces *to with a fresh copy of from; true only when every step succeeded.
[[nodiscard]] bool copyChannelLayout(ChannelLayout** to, const ChannelLayout* from) noexcept;

} // namespace KytPlugin
