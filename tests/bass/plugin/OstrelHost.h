// Plays the built Ostrel plug-in as a host does: loaded with dlopen, reached only through
// KytPluginMain, the effect record and its requests.
#pragma once

#include "protocol/KytProtocol.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct StereoAudio {
    std::vector<float> left;
    std::vector<float> right;
};

class OstrelHost {
public:
    explicit OstrelHost(float sampleRate = 44100.0f, std::int32_t blockSize = 512)
        : blockSize_(blockSize), left_(blockSize), right_(blockSize) {
        static void* const library = dlopen(OSTREL_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            ADD_FAILURE() << dlerror();
            return;
        }
        const auto entry = reinterpret_cast<PluginMainFunction>(dlsym(library, "KytPluginMain"));
        record_ = entry != nullptr ? entry(&OstrelHost::callback) : nullptr;
        if (record_ == nullptr) {
            ADD_FAILURE() << "no instance";
            return;
        }
        request(reqOpen);
        request(reqSampleRate, 0, 0, nullptr, sampleRate);
        request(reqBlockSize, 0, blockSize);
        request(reqAudioActive, 0, 1);
    }
    ~OstrelHost() {
        if (record_ != nullptr) {
            request(reqAudioActive, 0, 0);
            request(reqClose);
        }
    }
    OstrelHost(const OstrelHost&) = delete;
    OstrelHost& operator=(const OstrelHost&) = delete;

    [[nodiscard]] bool ready() const { return record_ != nullptr; }

    std::intptr_t request(std::int32_t number, std::int32_t index = 0, std::intptr_t value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
        return record_->dispatchEntry(record_, number, index, value, ptr, opt);
    }

    // A text request's answer, from a buffer that starts out full of garbage.
    std::string text(std::int32_t number, std::int32_t index = 0, std::intptr_t value = 0) {
        char buffer[kParameterTextSize];
        std::memset(buffer, '#', sizeof buffer);
        request(number, index, value, buffer);
        return {buffer, strnlen(buffer, sizeof buffer)};
    }
    std::string valueText(std::int32_t parameter) { return text(reqParameterValueText, parameter); }
    // Request 27: the user typed text for a parameter.
    bool enterText(std::int32_t parameter, std::string typed) {
        return request(reqParseParameterText, parameter, 0, typed.data()) != 0;
    }
    void selectProgram(std::int32_t program) { request(reqSelectProgram, 0, program); }
    void setParameter(std::int32_t index, float value) {
        record_->parameterWriteEntry(record_, index, value);
    }
    float parameter(std::int32_t index) { return record_->parameterReadEntry(record_, index); }

    // MIDI for the coming render call, frame offsets within its first block.
    void midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2 = 0,
              std::int32_t delta = 0) {
        pending_.push_back(midiEvent(status, data1, data2, delta));
    }
    void noteOn(std::uint8_t key, std::uint8_t velocity = 100, std::int32_t delta = 0) {
        midi(0x90, key, velocity, delta);
    }
    void noteOff(std::uint8_t key, std::int32_t delta = 0) { midi(0x80, key, 0, delta); }
    void controller(std::uint8_t number, std::uint8_t value) { midi(0xB0, number, value); }

    // Renders frames in host-sized blocks, the pending MIDI delivered before the first.
    StereoAudio render(std::int32_t frames) {
        StereoAudio audio;
        audio.left.reserve(frames);
        audio.right.reserve(frames);
        float* outputs[] = {left_.data(), right_.data()};
        for (std::int32_t done = 0; done < frames; done += blockSize_) {
            deliverPending();
            const std::int32_t block = std::min(blockSize_, frames - done);
            record_->replacingEntry(record_, nullptr, outputs, block);
            audio.left.insert(audio.left.end(), left_.begin(), left_.begin() + block);
            audio.right.insert(audio.right.end(), right_.begin(), right_.begin() + block);
        }
        return audio;
    }

private:
    static constexpr std::size_t kMaxEvents = 64;

    // EventList's layout, with room for more than its declared two events.
    struct EventBlock {
        std::int32_t count;
        std::intptr_t reserved;
        std::array<KytEvent*, kMaxEvents> events;
    };

    static std::intptr_t callback(EffectRecord*, std::int32_t request, std::int32_t, std::intptr_t,
                                  void*, float) {
        return request == hostVersion ? 2400 : 0;
    }

    void deliverPending() {
        if (pending_.empty()) {
            return;
        }
        ASSERT_LE(pending_.size(), kMaxEvents);
        EventBlock block{};
        block.count = static_cast<std::int32_t>(pending_.size());
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            block.events[i] = reinterpret_cast<KytEvent*>(&pending_[i]);
        }
        request(reqEvents, 0, 0, reinterpret_cast<EventList*>(&block));
        pending_.clear();
    }

    EffectRecord* record_ = nullptr;
    std::int32_t blockSize_;
    std::vector<float> left_;
    std::vector<float> right_;
    std::vector<MidiEvent> pending_;
};
