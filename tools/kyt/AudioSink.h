// The audio file kyt renders into, written through libsndfile: WAV, FLAC or raw samples, to a
// file (renamed into place when complete) or streamed to standard output.
#pragma once

#include "PendingFile.h"

#include <cstddef>
#include <memory>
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

// Takes standard output for audio: returns a descriptor for it and points descriptor 1 at
// standard error, so that anything a plug-in prints cannot corrupt the audio stream. Throws
// KytError when standard output is a terminal.
[[nodiscard]] int takeStandardOutputForAudio();

class AudioSink {
public:
    // target is a file name, or "-" for the descriptor given by takeStandardOutputForAudio().
    // Throws KytError.
    AudioSink(const std::string& target, const AudioFormat& format, int streamDescriptor = -1);
    ~AudioSink();
    AudioSink(const AudioSink&) = delete;
    AudioSink& operator=(const AudioSink&) = delete;

    // Interleaved frames of format.channels samples. Throws KytError.
    void write(const float* interleaved, std::size_t frames);
    // Completes the file and moves it into place. Throws KytError.
    void finish();

private:
    void flush();

    std::string target_;
    int channels_;
    // Samples gathered into larger writes: blocks may be as short as one frame.
    std::vector<float> pending_;
    std::size_t pendingFrames_ = 0;
    std::optional<PendingFile> file_;
    sf_private_tag* sound_ = nullptr;
};

} // namespace kyt
