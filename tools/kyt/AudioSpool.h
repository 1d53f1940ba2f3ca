// A whole render held in an unnamed temporary file until it is written out, for normalising:
// its peak is known only at its end, and a long render would not fit in memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kyt {

class AudioSpool {
public:
    // In $TMPDIR, else /tmp. Throws KytError.
    explicit AudioSpool(int channels);
    ~AudioSpool();
    AudioSpool(const AudioSpool&) = delete;
    AudioSpool& operator=(const AudioSpool&) = delete;

    // Interleaved frames. Throws KytError.
    void append(const float* interleaved, std::size_t frames);
    // Hands everything back in order, a chunk at a time. Throws KytError.
    template <typename Consumer> void replay(Consumer&& consume) {
        rewind();
        std::vector<float> chunk(kChunkFrames * static_cast<std::size_t>(channels_));
        for (std::size_t frames; (frames = readChunk(chunk)) > 0;)
            consume(chunk.data(), frames);
    }

private:
    static constexpr std::size_t kChunkFrames = 16384;

    void rewind();
    std::size_t readChunk(std::vector<float>& chunk);

    int channels_;
    int fd_ = -1;
    std::string directory_;
};

} // namespace kyt
