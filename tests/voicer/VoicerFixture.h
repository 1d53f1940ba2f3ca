// A voice that makes its state audible and a fixture that plays an allocator like a host.
#pragma once

#include "voicer/Voicer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <vector>

// Adds 1 per frame into output 0 while held and 0.5 once released, so a rendered block shows
// where the note started and where its release began. Everything it is told is recorded.
class TestVoice : public Voice {
public:
    static constexpr float kHeldLevel = 1.0f;
    static constexpr float kReleasedLevel = 0.5f;

    void render(float**, float** outputs, std::int32_t frames, std::int32_t) override {
        shortestRender = std::min(shortestRender, frames);
        const float level = released ? kReleasedLevel : kHeldLevel;
        for (std::int32_t i = 0; i < frames; ++i) {
            outputs[0][i] += level;
        }
    }
    void startNote(std::int32_t noteKey, double noteVelocity) override {
        Voice::startNote(noteKey, noteVelocity);
        ++starts;
        if (startLog != nullptr) {
            startLog->push_back(noteKey);
        }
    }
    bool releaseNote(double) override {
        ++releases;
        return answersRelease;
    }
    bool beginSteal() override {
        ++steals;
        return answersSteal;
    }
    void stopVoice() override { ++stops; }
    void setVoiceBend(double x) override { bendSeen = x; }
    void setVoiceModulation(double x) override { modulationSeen = x; }
    void setVoicePressure(double x) override { pressureSeen = x; }
    void voiceController(std::int32_t number, std::int32_t value) override {
        controllerSeen = number;
        controllerValueSeen = value;
    }

    std::vector<std::int32_t>* startLog = nullptr; // keys of every note start, in order
    bool answersRelease = true;                    // true: keeps sounding its release
    bool answersSteal = true;                      // true: fades out
    int starts = 0;
    int releases = 0;
    int steals = 0;
    int stops = 0;
    std::int32_t shortestRender = INT_MAX;
    double bendSeen = -2.0;
    double modulationSeen = -2.0;
    double pressureSeen = -2.0;
    std::int32_t controllerSeen = -1;
    std::int32_t controllerValueSeen = -1;
};

// An event list laid out as a host lays it out: count, then that many event pointers.
class HostEvents {
public:
    static constexpr std::size_t kCapacity = 256;

    HostEvents& add(std::uint8_t status, std::uint8_t first, std::uint8_t second,
                    std::int32_t delta = 0, std::int8_t detune = 0) {
        MidiEvent& event = events_.at(count_++);
        event = midiEvent(status, first, second, delta);
        event.detune = detune;
        return *this;
    }

    // A non-MIDI event the allocator must skip.
    HostEvents& addOther(std::uint8_t status, std::uint8_t first, std::uint8_t second) {
        add(status, first, second);
        events_[count_ - 1].type = kEventTypeMidi + 1;
        return *this;
    }

    const EventList* list() {
        auto* list = new (storage_.data()) EventList{};
        list->count = static_cast<std::int32_t>(count_);
        KytEvent** slots = list->events;
        for (std::size_t i = 0; i < count_; ++i) {
            slots[i] = reinterpret_cast<KytEvent*>(&events_[i]);
        }
        return list;
    }

private:
    std::array<MidiEvent, kCapacity> events_{};
    std::size_t count_ = 0;
    alignas(EventList)
        std::array<std::byte, sizeof(EventList) + kCapacity * sizeof(KytEvent*)> storage_{};
};

class VoicerFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t kBlock = 512;

    void build(std::int32_t voiceCount,
               SeenNoteOffRelease seenNoteOffRelease = SeenNoteOffRelease::everyBlock) {
        record.outputCount = 2;
        voicer = std::make_unique<Voicer>(record, 0, seenNoteOffRelease);
        voices.clear();
        startedKeys.clear();
        for (std::int32_t i = 0; i < voiceCount; ++i) {
            auto voice = std::make_unique<TestVoice>();
            voice->startLog = &startedKeys;
            voices.push_back(voice.get());
            voicer->addVoice(std::move(voice));
        }
    }

    void SetUp() override { build(16); }

    void play(std::uint8_t status, std::uint8_t first, std::uint8_t second,
              std::int32_t delta = 0) {
        HostEvents events;
        events.add(status, first, second, delta);
        voicer->handleEvents(events.list());
    }

    // The voice playing a key, newest first; null when none sounds.
    TestVoice* voiceOf(std::int32_t key, std::int32_t channel = 0) const {
        for (TestVoice* voice : sounding()) {
            if (voice->key == key && voice->channel == channel) {
                return voice;
            }
        }
        return nullptr;
    }

    // Newest first.
    std::vector<TestVoice*> sounding() const {
        std::vector<TestVoice*> result;
        for (Voice& voice : voicer->activeVoices()) {
            if (voice.state == VoiceState::active) {
                result.push_back(static_cast<TestVoice*>(&voice));
            }
        }
        return result;
    }

    // Keys of the sounding voices not yet released, ascending.
    std::vector<std::int32_t> heldKeys() const {
        std::vector<std::int32_t> keys;
        for (const TestVoice* voice : sounding()) {
            if (!voice->released) {
                keys.push_back(voice->key);
            }
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // Output 0 of one replacing render call.
    std::vector<float> renderBlock(std::int32_t frames = kBlock) {
        std::vector<float> left(static_cast<std::size_t>(frames), 7.0f);
        std::vector<float> right(static_cast<std::size_t>(frames), 7.0f);
        float* outputs[] = {left.data(), right.data()};
        voicer->renderVoicesReplacing(nullptr, outputs, frames);
        return left;
    }

    EffectRecord record{};
    std::unique_ptr<Voicer> voicer;
    std::vector<TestVoice*> voices; // owned by voicer, in the order they were added
    std::vector<std::int32_t> startedKeys;
};
