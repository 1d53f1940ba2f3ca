// The audio kyt renders, encoded into an output through libsndfile's virtual I/O.
#include "tools/kyt/AudioSink.h"

#include "protocol/host/KytError.h"
#include "tools/kyt/WavHeader.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kyt {
namespace {

// The number of frames gathered before one encoder call; pending_ holds this many frames times the
// channel count as floats.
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
    // Reached only by a value outside the enumerators, which is encoded as float.
    return SF_FORMAT_FLOAT;
}

int bitsOf(SampleFormat sample) {
    return sample == SampleFormat::Pcm16 ? 16 : sample == SampleFormat::Pcm24 ? 24 : 32;
}

// What libsndfile encodes: WAV samples are raw little-endian ones under kyt's header.
int encoderFormat(const AudioFormat& format) {
    switch (format.type) {
    case FileType::Wav:
        // For WAV, libsndfile writes bare little-endian samples and kyt writes the header in
        // front, offset by dataStart_.
        return SF_FORMAT_RAW | SF_ENDIAN_LITTLE | subtypeOf(format.sample);
    case FileType::Flac:
        return SF_FORMAT_FLAC | subtypeOf(format.sample);
    case FileType::Raw:
        return SF_FORMAT_RAW | subtypeOf(format.sample);
    }
    return SF_FORMAT_RAW | subtypeOf(format.sample);
}

WavLayout wavLayout(const AudioFormat& format) {
    // The float flag is set only for 32-bit float, and PCM formats give 16 or 24 bits.
    return {format.channels, format.sampleRate, bitsOf(format.sample),
            format.sample == SampleFormat::Float32};
}

} // namespace

// libsndfile's callbacks, from C: nothing may be thrown through them.
struct SinkIo {
    static AudioSink& sink(void* data) { return *static_cast<AudioSink*>(data); }

    // Reports only the encoder's bytes; the WAV header before dataStart_ is outside its view.
    static sf_count_t length(void* data) { return static_cast<sf_count_t>(sink(data).length_); }

    static sf_count_t seek(sf_count_t offset, int whence, void* data) {
        AudioSink& s = sink(data);
        // SEEK_CUR counts from position_ and SEEK_END from length_; any other whence counts from
        // 0.
        const sf_count_t base = whence == SEEK_CUR   ? static_cast<sf_count_t>(s.position_)
                                : whence == SEEK_END ? static_cast<sf_count_t>(s.length_)
                                                     : 0;
        const sf_count_t target = base + offset;
        // Rejects targets below 0 or beyond the bytes written so far, so there are never gaps in
        // the output.
        if (target < 0 || target > static_cast<sf_count_t>(s.length_))
            return -1;
        const auto position = static_cast<std::uint64_t>(target);
        // An output that cannot seek allows only seeking to the end. Any other target marks the
        // position lost, so the following writes are dropped until the encoder seeks back to the
        // end.
        if (!s.file_.seekable() && position != s.length_) {
            s.lostPosition_ = true;
            return -1;
        }
        s.position_ = position;
        s.lostPosition_ = false;
        return target;
    }

    // Always reports 0 bytes read; the sink never hands its bytes back to the encoder.
    static sf_count_t read(void*, sf_count_t, void*) { return 0; }

    static sf_count_t write(const void* bytes, sf_count_t count, void* data) {
        AudioSink& s = sink(data);
        // Reports the whole count as written so the encoder carries on, while the bytes meant for
        // already-sent output are discarded.
        if (s.lostPosition_)
            return count;
        const auto size = static_cast<std::size_t>(count);
        try {
            // Appending at the end uses a plain write, which also works on streams; a rewrite goes
            // to writeAt past the header at dataStart_.
            if (s.position_ == s.length_)
                s.file_.write(bytes, size);
            else
                s.file_.writeAt(s.dataStart_ + s.position_, bytes, size);
        } catch (const KytError& error) {
            // Keeps the message and reports 0 bytes, since exceptions cannot pass through
            // libsndfile's C frames. The constructor or failEncoding throws it later.
            s.writeError_ = error.what();
            return 0;
        }
        s.position_ += size;
        // The length grows only when a write ends past the previous end; rewrites inside the data
        // leave it unchanged.
        s.length_ = std::max(s.length_, s.position_);
        return count;
    }

    static sf_count_t tell(void* data) { return static_cast<sf_count_t>(sink(data).position_); }
};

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
    // Drops the leading dot after lowercasing, so ".FLAC" becomes "flac" and gives FileType::Flac.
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

AudioSink::AudioSink(OutputFile& file, const AudioFormat& format)
    : file_(file), format_(format),
      pending_(kPendingFrames * static_cast<std::size_t>(format.channels)) {
    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    info.format = encoderFormat(format);
    // Checks the combination of format, channels and rate before any byte reaches the file.
    if (!sf_format_check(&info))
        throw KytError("cannot write " + describe(format) + " with " +
                       std::to_string(format.channels) + " channels at " +
                       std::to_string(format.sampleRate) + " Hz");
    if (format.type == FileType::Wav) {
        // Writes a header without a data size first; finish rewrites it with the size when the
        // output can seek.
        const std::vector<std::uint8_t> header = wavHeader(wavLayout(format), std::nullopt);
        file_.write(header.data(), header.size());
        // Set before sf_open_virtual, because the encoder may already write while it opens.
        dataStart_ = header.size();
    }
    SF_VIRTUAL_IO io = {SinkIo::length, SinkIo::seek, SinkIo::read, SinkIo::write, SinkIo::tell};
    sound_ = sf_open_virtual(&io, SFM_WRITE, &info, this);
    if (sound_ == nullptr) {
        // A stored write failure explains the failed open better than the generic message.
        if (!writeError_.empty())
            throw KytError(writeError_);
        throw KytError("cannot start writing " + describe(format) + " to " + file_.name());
    }
    // Turns on libsndfile's clipping, so floats beyond the integer range are clipped when
    // converted to PCM rather than wrapping around.
    sf_command(sound_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioSink::~AudioSink() {
    if (sound_ != nullptr)
        sf_close(sound_);
}

void AudioSink::failEncoding() const {
    if (!writeError_.empty())
        throw KytError(writeError_);
    throw KytError("cannot write " + file_.name() + ": the " + describe(format_) +
                   " encoder failed");
}

void AudioSink::write(const float* interleaved, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(format_.channels);
    while (frames > 0) {
        // Takes only what still fits: with 16000 frames pending and 1000 arriving, 384 are taken
        // and flushed, then 616 more.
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
    // Resets the count before encoding, so frames that failed are not sent again by a later flush.
    pendingFrames_ = 0;
    if (sf_writef_float(sound_, pending_.data(), count) != count)
        failEncoding();
}

void AudioSink::finish() {
    flush();
    // Clears sound_ before closing, so the destructor does not close it a second time when
    // failEncoding throws.
    SNDFILE* sound = sound_;
    sound_ = nullptr;
    // Closing lets FLAC seek back to rewrite its totals, so write errors are checked after the
    // close as well.
    if (sf_close(sound) != 0 || !writeError_.empty())
        failEncoding();
    if (format_.type == FileType::Wav) {
        // length_ counts only the encoder's bytes, which is the WAV data size without the header.
        const std::uint64_t dataBytes = length_;
        // Pads an odd data size with one zero byte, since RIFF chunks are word aligned; the header
        // keeps the unpadded size.
        if (dataBytes & 1) {
            const std::uint8_t pad = 0;
            file_.write(&pad, 1);
        }
        // Only a seekable output gets the final header; a stream keeps the size-less header it
        // began with.
        if (file_.seekable()) {
            const std::vector<std::uint8_t> header = wavHeader(wavLayout(format_), dataBytes);
            file_.writeAt(0, header.data(), header.size());
        }
    }
    // Commits the file only after the encoding and the header have succeeded.
    file_.commit();
}

} // namespace kyt
