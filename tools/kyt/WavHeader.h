// The RIFF/WAVE header kyt writes before the samples. Float samples and more than two channels
// take the extensible format, as readers expect of them; a stream whose length is not known
// when the header goes out carries sizes of 0xFFFFFFFF, meaning "until the data ends".
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kyt {

struct WavLayout {
    int channels = 2;
    int sampleRate = 48000;
    int bitsPerSample = 16; // 16, 24 or 32
    bool floatSamples = false;
};

// dataBytes: the length of the sample data, or nothing for a stream. The header has the same
// length either way, so a file's header can be written first and rewritten with its sizes.
[[nodiscard]] std::vector<std::uint8_t> wavHeader(const WavLayout& layout,
                                                  std::optional<std::uint64_t> dataBytes);

} // namespace kyt
