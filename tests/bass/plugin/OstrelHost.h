// Plays the built Ostrel plug-in as a host does, through the tests' plug-in fixture: loaded from
// its file, reached only through KytPluginMain, the effect record and its requests.
#pragma once

#include "protocol/KytProtocol.h"
#include "protocol/host/KytError.h"
#include "tests/support/PlayingPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

struct StereoAudio {
    std::vector<float> left;
    std::vector<float> right;
};

class OstrelHost {
public:
    explicit OstrelHost(float sampleRate = 44100.0f, std::int32_t blockSize = 512)
        : blockSize_(blockSize) {
        try {
            plugin_.emplace(OSTREL_PLUGIN,
                            kyt::HostSettings{static_cast<std::uint32_t>(sampleRate),
                                              static_cast<std::uint32_t>(blockSize)},
                            static_cast<std::size_t>(blockSize));
        } catch (const kyt::KytError& error) {
            ADD_FAILURE() << error.what();
        }
    }
    OstrelHost(const OstrelHost&) = delete;
    OstrelHost& operator=(const OstrelHost&) = delete;

    [[nodiscard]] bool ready() const { return plugin_.has_value(); }

    std::intptr_t request(std::int32_t number, std::int32_t index = 0, std::intptr_t value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
        return plugin_->request(number, index, value, ptr, opt);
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
        plugin_->host().writeParameter(index, value);
    }
    float parameter(std::int32_t index) { return plugin_->host().readParameter(index); }

    // MIDI for the coming render call, frame offsets within its first block.
    void midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2 = 0,
              std::int32_t delta = 0) {
        pending_.add(status, data1, data2, delta);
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
        for (std::int32_t done = 0; done < frames; done += blockSize_) {
            deliverPending();
            const std::int32_t block = std::min(blockSize_, frames - done);
            plugin_->render(block);
            audio.left.insert(audio.left.end(), plugin_->output(0), plugin_->output(0) + block);
            audio.right.insert(audio.right.end(), plugin_->output(1), plugin_->output(1) + block);
        }
        return audio;
    }

private:
    void deliverPending() {
        if (pending_.size() == 0) {
            return;
        }
        EXPECT_FALSE(pending_.overflowed());
        plugin_->send(pending_);
        pending_.clear();
    }

    std::int32_t blockSize_;
    std::optional<PlayingPlugin> plugin_;
    EventQueue pending_;
};
