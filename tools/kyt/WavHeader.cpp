// The RIFF/WAVE header kyt writes before the samples.
#include "tools/kyt/WavHeader.h"

#include <array>
#include <string_view>

namespace kyt {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kUnknownSize = 0xFFFFFFFF;

// Speaker positions: front centre for one channel, front left and right for two. A plug-in's
// further outputs are no surround layout, so they are left unassigned.
std::uint32_t channelMask(int channels) {
    return channels == 1 ? 0x4 : channels == 2 ? 0x3 : 0x0;
}

class Bytes {
public:
    void tag(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
    void number(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

// A size field: the true value, or "until the end" for a stream and for anything too long to
// count in 32 bits.
std::uint32_t sizeField(std::optional<std::uint64_t> value) {
    return value && *value < kUnknownSize ? static_cast<std::uint32_t>(*value) : kUnknownSize;
}

} // namespace

std::vector<std::uint8_t> wavHeader(const WavLayout& layout,
                                    std::optional<std::uint64_t> dataBytes) {
    const bool extensible = layout.floatSamples || layout.channels > 2;
    const auto bytesPerSample = static_cast<std::uint32_t>(layout.bitsPerSample / 8);
    const auto blockAlign = bytesPerSample * static_cast<std::uint32_t>(layout.channels);
    const std::uint16_t code = layout.floatSamples ? kFormatFloat : kFormatPcm;
    const std::uint32_t fmtSize = extensible ? 40 : 16;
    // Formats other than integer PCM carry a fact chunk with the frame count.
    const bool fact = layout.floatSamples;

    std::optional<std::uint64_t> riffSize;
    std::optional<std::uint64_t> frames;
    if (dataBytes) {
        riffSize = 4 + (8 + fmtSize) + (fact ? 12 : 0) + 8 + *dataBytes + (*dataBytes & 1);
        frames = *dataBytes / blockAlign;
    }

    Bytes out;
    out.tag("RIFF");
    out.number(sizeField(riffSize), 4);
    out.tag("WAVE");
    out.tag("fmt ");
    out.number(fmtSize, 4);
    out.number(extensible ? kFormatExtensible : code, 2);
    out.number(static_cast<std::uint32_t>(layout.channels), 2);
    out.number(static_cast<std::uint32_t>(layout.sampleRate), 4);
    out.number(static_cast<std::uint32_t>(layout.sampleRate) * blockAlign, 4);
    out.number(blockAlign, 2);
    out.number(static_cast<std::uint32_t>(layout.bitsPerSample), 2);
    if (extensible) {
        out.number(22, 2);                                               // the extension's size
        out.number(static_cast<std::uint32_t>(layout.bitsPerSample), 2); // valid bits
        out.number(channelMask(layout.channels), 4);
        // The sub-format GUID: the format code in the common WAVE base.
        static constexpr std::array<std::uint8_t, 12> kBase = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                               0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        out.number(code, 4);
        for (const std::uint8_t byte : kBase)
            out.number(byte, 1);
    }
    if (fact) {
        out.tag("fact");
        out.number(4, 4);
        out.number(sizeField(frames), 4);
    }
    out.tag("data");
    out.number(sizeField(dataBytes), 4);
    return out.take();
}

} // namespace kyt
