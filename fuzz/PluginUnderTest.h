// An instrument as a host holds it: made by the entry function's own code, reached only through
// its effect record (dispatch, parameter and replacing render entries), closed with request 1.
#pragma once

#include "fuzz/FuzzCheck.h"
#include "protocol/KytProtocol.h"
#include "protocol/PluginEntry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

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
        return PluginUnderTest(
            KytPlugin::createEffectRecord<Effect>(&PluginUnderTest::hostCallback), sampleRate);
    }

    PluginUnderTest(PluginUnderTest&& other) noexcept
        : record_(std::exchange(other.record_, nullptr)), storage_(std::move(other.storage_)),
          outputs_(std::move(other.outputs_)) {}
    PluginUnderTest& operator=(PluginUnderTest&&) = delete;
    PluginUnderTest(const PluginUnderTest&) = delete;
    PluginUnderTest& operator=(const PluginUnderTest&) = delete;
    ~PluginUnderTest() {
        if (record_) {
            dispatch(reqAudioActive, 0, 0);
            dispatch(reqClose);
        }
    }

    [[nodiscard]] bool ready() const { return record_ != nullptr; }
    [[nodiscard]] const EffectRecord& record() const { return *record_; }

    std::intptr_t dispatch(std::int32_t request, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f) {
        return record_->dispatchEntry(record_, request, index, value, ptr, opt);
    }
    void writeParameter(std::int32_t index, float value) {
        record_->parameterWriteEntry(record_, index, value);
    }
    [[nodiscard]] float readParameter(std::int32_t index) {
        return record_->parameterReadEntry(record_, index);
    }

    // One replacing render of frames (1..kMaxBlock); every output sample must be finite.
    void render(std::int32_t frames) {
        for (std::size_t o = 0; o < storage_.size(); ++o) {
            std::fill(storage_[o].begin(), storage_[o].end(), std::nanf(""));
            outputs_[o] = storage_[o].data();
        }
        record_->replacingEntry(record_, nullptr, outputs_.data(), frames);
        for (const std::vector<float>& output : storage_) {
            expect(std::all_of(output.begin(), output.begin() + frames,
                               [](float x) { return std::isfinite(x); }),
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
    PluginUnderTest(EffectRecord* record, float sampleRate) : record_(record) {
        if (!record_)
            return;
        storage_.assign(static_cast<std::size_t>(record_->outputCount),
                        std::vector<float>(kMaxBlock));
        outputs_.assign(storage_.size(), nullptr);
        dispatch(reqOpen);
        dispatch(reqSampleRate, 0, 0, nullptr, sampleRate);
        dispatch(reqBlockSize, 0, kMaxBlock);
        dispatch(reqAudioActive, 0, 1);
    }

    static std::intptr_t hostCallback(EffectRecord*, std::int32_t request, std::int32_t,
                                      std::intptr_t, void*, float) {
        return request == hostVersion ? 2400 : 0;
    }

    EffectRecord* record_ = nullptr;
    std::vector<std::vector<float>> storage_;
    std::vector<float*> outputs_;
};

// The sample rates a host may run at, picked by one input byte.
inline float sampleRateFrom(std::uint8_t choice) {
    constexpr std::array<float, 5> kRates = {44100.0f, 48000.0f, 22050.0f, 96000.0f, 192000.0f};
    return kRates[choice % kRates.size()];
}

} // namespace fuzz
