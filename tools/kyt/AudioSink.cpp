// The audio file kyt renders into, written through libsndfile.
#include "AudioSink.h"

#include "KytError.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace kyt {
namespace {

constexpr std::size_t kPendingFrames = 16384;

int subtypeOf(SampleFormat sample) {
    switch (sample) {
    case SampleFormat::Pcm16:
        return SF_FORMAT_PCM_16;
    case SampleFormat::Pcm24:
        return SF_FORMAT_PCM_24;
    case SampleFormat::Float32:
        return SF_FORMAT_FLOAT;
    }
    return SF_FORMAT_FLOAT;
}

int majorOf(FileType type) {
    switch (type) {
    case FileType::Wav:
        return SF_FORMAT_WAV;
    case FileType::Flac:
        return SF_FORMAT_FLAC;
    case FileType::Raw:
        return SF_FORMAT_RAW;
    }
    return SF_FORMAT_WAV;
}

int bytesPerSample(SampleFormat sample) {
    return sample == SampleFormat::Pcm16 ? 2 : sample == SampleFormat::Pcm24 ? 3 : 4;
}

void putLittleEndian(std::uint8_t*& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        *out++ = static_cast<std::uint8_t>(value >> (8 * i));
}

// libsndfile cannot write WAV into a pipe, since it fills in the sizes at the end. A stream
// gets the header streaming tools use: sizes of 0xFFFFFFFF, meaning "until the data ends".
void writeStreamingWavHeader(int fd, const AudioFormat& format) {
    const int sampleBytes = bytesPerSample(format.sample);
    const auto blockAlign = static_cast<std::uint32_t>(sampleBytes * format.channels);
    std::array<std::uint8_t, 44> header{};
    std::uint8_t* out = header.data();
    const auto tag = [&out](const char* text) {
        std::copy(text, text + 4, out);
        out += 4;
    };
    tag("RIFF");
    putLittleEndian(out, 0xFFFFFFFFu, 4);
    tag("WAVE");
    tag("fmt ");
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, format.sample == SampleFormat::Float32 ? 3 : 1, 2);
    putLittleEndian(out, static_cast<std::uint32_t>(format.channels), 2);
    putLittleEndian(out, static_cast<std::uint32_t>(format.sampleRate), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(format.sampleRate) * blockAlign, 4);
    putLittleEndian(out, blockAlign, 2);
    putLittleEndian(out, static_cast<std::uint32_t>(sampleBytes * 8), 2);
    tag("data");
    putLittleEndian(out, 0xFFFFFFFFu, 4);
    std::size_t done = 0;
    while (done < header.size()) {
        const ssize_t n = ::write(fd, header.data() + done, header.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw KytError("cannot write to standard output: " + std::string(std::strerror(errno)));
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

std::optional<FileType> fileTypeNamed(std::string_view name) {
    if (name == "wav")
        return FileType::Wav;
    if (name == "flac")
        return FileType::Flac;
    if (name == "raw")
        return FileType::Raw;
    return std::nullopt;
}

std::optional<FileType> fileTypeOfPath(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (extension.empty())
        return std::nullopt;
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return fileTypeNamed(std::string_view(extension).substr(1));
}

std::optional<SampleFormat> sampleFormatNamed(std::string_view name) {
    if (name == "16")
        return SampleFormat::Pcm16;
    if (name == "24")
        return SampleFormat::Pcm24;
    if (name == "32f")
        return SampleFormat::Float32;
    return std::nullopt;
}

std::string describe(const AudioFormat& format) {
    const char* sample = format.sample == SampleFormat::Pcm16   ? "16-bit"
                         : format.sample == SampleFormat::Pcm24 ? "24-bit"
                                                                : "32-bit float";
    const char* type = format.type == FileType::Wav    ? "WAV"
                       : format.type == FileType::Flac ? "FLAC"
                                                       : "raw";
    return std::string(sample) + " " + type;
}

int takeStandardOutputForAudio() {
    if (::isatty(STDOUT_FILENO))
        throw KytError("refusing to write audio to a terminal; redirect standard output");
    const int audio = ::dup(STDOUT_FILENO);
    if (audio < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        throw KytError("cannot use standard output: " + std::string(std::strerror(errno)));
    return audio;
}

AudioSink::AudioSink(const std::string& target, const AudioFormat& format, int streamDescriptor)
    : target_(target == "-" ? "standard output" : target), channels_(format.channels),
      pending_(kPendingFrames * static_cast<std::size_t>(format.channels)) {
    int fd = streamDescriptor;
    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    info.format = majorOf(format.type) | subtypeOf(format.sample);
    if (target == "-") {
        const bool seekable = ::lseek(fd, 0, SEEK_CUR) >= 0;
        if (format.type == FileType::Wav && !seekable) {
            writeStreamingWavHeader(fd, format);
            info.format = SF_FORMAT_RAW | subtypeOf(format.sample);
        }
    } else {
        file_.emplace(target);
        fd = file_->descriptor();
    }
    if (!sf_format_check(&info))
        throw KytError("cannot write " + describe(format) + " with " +
                       std::to_string(format.channels) + " channels");
    sound_ = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (sound_ == nullptr)
        throw KytError("cannot write " + target_ + ": " + sf_strerror(nullptr));
    // A PEAK chunk carries the time of writing, which would make every run's file differ.
    sf_command(sound_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    sf_command(sound_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioSink::~AudioSink() {
    if (sound_ != nullptr)
        sf_close(sound_);
}

void AudioSink::write(const float* interleaved, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(channels_);
    while (frames > 0) {
        const std::size_t take = std::min(frames, kPendingFrames - pendingFrames_);
        std::copy(interleaved, interleaved + take * channels,
                  pending_.begin() + static_cast<std::ptrdiff_t>(pendingFrames_ * channels));
        pendingFrames_ += take;
        interleaved += take * channels;
        frames -= take;
        if (pendingFrames_ == kPendingFrames)
            flush();
    }
}

void AudioSink::flush() {
    const auto count = static_cast<sf_count_t>(pendingFrames_);
    pendingFrames_ = 0;
    if (sf_writef_float(sound_, pending_.data(), count) != count)
        throw KytError("cannot write " + target_ + ": " + sf_strerror(sound_));
}

void AudioSink::finish() {
    flush();
    SNDFILE* sound = sound_;
    sound_ = nullptr;
    if (sf_close(sound) != 0)
        throw KytError("cannot write " + target_ + ": " + sf_strerror(nullptr));
    if (file_)
        file_->commit();
}

} // namespace kyt
