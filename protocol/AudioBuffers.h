// Small helpers over the host's arrays of channel buffers.
#pragma once

#include <algorithm>
#include <cstdint>

namespace KytPlugin {

// Silences frames samples of each of the count channels; null arrays and channels are skipped.
inline void clearChannels(float** channels, std::int32_t count, std::int32_t frames) noexcept {
    if (!channels || frames <= 0)
        return;
    for (std::int32_t c = 0; c < count; ++c) {
        if (channels[c])
            std::fill_n(channels[c], frames, 0.0f);
    }
}

} // namespace KytPlugin
