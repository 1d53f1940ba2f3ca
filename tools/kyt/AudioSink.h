// The audio kyt renders, encoded into an output: WAV (kyt's own header over samples that
// libsndfile converts), FLAC or raw samples. Encoders reach the output through kyt, so a target
// that cannot seek (a pipe, a FIFO, a device) gets a stream that ends exactly with its data.
#pragma once

#include "tools/kyt/OutputFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sf_private_tag;

namespace kyt {

enum class FileType { Wav, Flac, Raw };
enum class SampleFormat { Pcm16, Pcm24, Float32 };

struct AudioFormat {
    FileType type = FileType::Wav;
    SampleFormat sample = SampleFormat::Float32;
    int channels = 2;
    int sampleRate = 48000;
};

// "wav", "flac", "raw".
[[nodiscard]] std::optional<FileType> fileTypeNamed(std::string_view name);
// From the extension of a file name, in any case; nothing for an unknown extension.
[[nodiscard]] std::optional<FileType> fileTypeOfPath(const std::string& path);
// "16", "24", "32f".
[[nodiscard]] std::optional<SampleFormat> sampleFormatNamed(std::string_view name);
// For messages: "24-bit FLAC".
[[nodiscard]] std::string describe(const AudioFormat& format);

class AudioSink {
public:
    // Writes the format's header into file. Throws KytError.
    AudioSink(OutputFile& file, const AudioFormat& format);
    ~AudioSink();
    AudioSink(const AudioSink&) = delete;
    AudioSink& operator=(const AudioSink&) = delete;

    // Interleaved frames of format.channels samples. Throws KytError.
    void write(const float* interleaved, std::size_t frames);
    // Completes the encoding and the header, then commits the file. Throws KytError.
    void finish();

private:
    friend struct SinkIo;

    void flush();
    [[noreturn]] void failEncoding() const;

    OutputFile& file_;
    AudioFormat format_;
    std::uint64_t dataStart_ = 0; // where the encoder's bytes begin in the file
    // The encoder's view of its bytes: where it writes next and how far they reach.
    std::uint64_t position_ = 0;
    std::uint64_t length_ = 0;
    // The encoder asked to go back in a stream (FLAC rewriting its totals when it closes):
    // what it writes until it returns to the end belongs to bytes already sent, and is dropped.
    bool lostPosition_ = false;
    std::string writeError_;
    // Samples gathered into larger writes: blocks may be as short as one frame.
    std::vector<float> pending_;
    std::size_t pendingFrames_ = 0;
    sf_private_tag* sound_ = nullptr;
};

} // namespace kyt
