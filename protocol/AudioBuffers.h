// Small helpers over the host's arrays of channel buffers.
#pragma once

#include <cstdint>

namespace KytPlugin {

// Silences frames samples of each of the count channels; null arrays and channels are skipped.
void clearChannels(float** channels, std::int32_t count, std::int32_t frames) noexcept;

} // namespace KytPlugin
