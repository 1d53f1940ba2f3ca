// An instrument as a host holds it: made by the entry function's own code in this process,
// hosted by the tests' plug-in fixture, so it is reached only through its effect record.
#pragma once

#include "fuzz/FuzzCheck.h"
#include "protocol/KytProtocol.h"
#include "protocol/PluginEntry.h"
#include "protocol/host/CallbackHost.h"
#include "tests/support/PlayingPlugin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace fuzz {

// Buffers the host hands over for text requests: kParameterTextSize bytes and a guard behind
// them, so a text that runs past its buffer is seen even without a sanitizer.
class TextBuffer {
public:
    static constexpr std::size_t kSize = kParameterTextSize;

    TextBuffer() { bytes_.fill(kUnwritten); }

    [[nodiscard]] char* data() { return bytes_.data(); }
    // Terminated inside its kSize bytes, nothing written behind them.
    [[nodiscard]] bool wellFormed() const {
        const bool terminated = std::memchr(bytes_.data(), '\0', kSize) != nullptr;
        return terminated && std::all_of(bytes_.begin() + kSize, bytes_.end(),
                                         [](char c) { return c == kUnwritten; });
    }

private:
    static constexpr char kUnwritten = '\xA5';
    std::array<char, kSize + 32> bytes_;
};

class PluginUnderTest {
public:
    static constexpr std::int32_t kMaxBlock = 512;

    template <class Effect> static PluginUnderTest create(float sampleRate) {
        return PluginUnderTest(KytPlugin::createEffectRecord<Effect>(&kyt::CallbackHost::callback),
                               sampleRate);
    }

    [[nodiscard]] bool ready() const { return plugin_.has_value(); }
    [[nodiscard]] const EffectRecord& record() const { return plugin_->record(); }

    std::intptr_t dispatch(std::int32_t request, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f) {
        return plugin_->request(request, index, value, ptr, opt);
    }
    void writeParameter(std::int32_t index, float value) {
        plugin_->host().writeParameter(index, value);
    }
    [[nodiscard]] float readParameter(std::int32_t index) {
        return plugin_->host().readParameter(index);
    }

    // One replacing render of frames (1..kMaxBlock); every output sample must be finite.
    void render(std::int32_t frames) {
        for (std::size_t o = 0; o < plugin_->outputCount(); ++o)
            std::fill_n(plugin_->output(o), kMaxBlock, std::nanf(""));
        plugin_->render(frames);
        for (std::size_t o = 0; o < plugin_->outputCount(); ++o) {
            const float* output = plugin_->output(o);
            expect(std::all_of(output, output + frames, [](float x) { return std::isfinite(x); }),
                   "every rendered sample is finite");
        }
    }

    // A text request (title, unit, value text ...) into a host-sized buffer.
    void expectWellFormedText(std::int32_t request, std::int32_t index) {
        TextBuffer text;
        dispatch(request, index, 0, text.data());
        expect(text.wellFormed(), "a text request stays terminated inside its buffer");
    }

private:
    // A null record (the effect's constructor threw) leaves the plug-in not ready.
    PluginUnderTest(EffectRecord* record, float sampleRate) {
        if (record)
            plugin_.emplace(record, "the instrument",
                            kyt::HostSettings{static_cast<std::uint32_t>(sampleRate), kMaxBlock},
                            kMaxBlock);
    }

    std::optional<PlayingPlugin> plugin_;
};

// The sample rates a host may run at, picked by one input byte.
inline float sampleRateFrom(std::uint8_t choice) {
    constexpr std::array<float, 5> kRates = {44100.0f, 48000.0f, 22050.0f, 96000.0f, 192000.0f};
    return kRates[choice % kRates.size()];
}

} // namespace fuzz
