// A synthesizer whose voices show what the engine tells them, driven as a host drives it.
#pragma once

#include "synth/dsp/OscillatorTables.h"
#include "synth/plugin/Pell.h"
#include "synth/engine/PellVoices.h"
#include "synth/engine/ProgramVoice.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <vector>

namespace Halvern {

// Adds kLeftLevel into the left and kRightLevel into the right buffer of its output pair every
// frame, and ends after the block in which it was released or told to fade. Joins its channel's
// mono list when the program asks for it, as the synthesizer's voice does.
class ProbeVoice final : public ProgramVoice {
public:
    // Different levels let a test tell the left buffer from the right, and += makes voices on one
    // pair sum, so two voices read 2 and 4.
    static constexpr float kLeftLevel = 1.0f;
    static constexpr float kRightLevel = 2.0f;

    explicit ProbeVoice(PellVoices& owner) : ProgramVoice(owner) {}
    static std::unique_ptr<ProgramVoice> make(PellVoices& owner, std::int32_t) {
        return std::make_unique<ProbeVoice>(owner);
    }

    void startNote(std::int32_t noteKey, double noteVelocity) override {
        // The channel's program record is taken before the base start so the mono switch below
        // reads the program now on that channel.
        programRecord = &engine.channelRecord(channel);
        Voice::startNote(noteKey, noteVelocity);
        fading = false;
        // A reused voice starts with its flags and counters reset.
        pitchUpdates = modulationUpdates = fullUpdates = 0;
        if (programRecord->hasSwitch(ProgramSwitch::monoPoly)) {
            monoLink = engine.joinMonoList(channel, *this);
        }
    }
    void render(float**, float** outputs, std::int32_t frames, std::int32_t) override {
        // Each render marks the channel active and records the longest block the engine handed the
        // voice.
        engine.markChannelActive(channel);
        longestRender = std::max(longestRender, frames);
        for (std::int32_t i = 0; i < frames; ++i) {
            outputs[2 * outputPair][i] += kLeftLevel;
            outputs[2 * outputPair + 1][i] += kRightLevel;
        }
        // The voice finishes only after the whole block in which it was released or stolen, so it
        // still sounds for that block.
        if (released || fading) {
            state = VoiceState::finished;
        }
    }
    bool releaseNote(double) override { return true; }
    // A steal only marks the voice to fade, and the render then ends it after its current block.
    bool beginSteal() override {
        fading = true;
        return true;
    }
    void stopVoice() override {
        // The link is cleared after leaving, so a second stop does not leave the mono list again.
        if (monoLink != nullptr) {
            engine.leaveMonoList(channel, monoLink);
            monoLink = nullptr;
        }
    }
    void pitchUpdate() override { ++pitchUpdates; }
    void modulationUpdate() override { ++modulationUpdates; }
    void fullUpdate(bool) override { ++fullUpdates; }

    bool fading = false;
    std::int32_t longestRender = 0;
    int pitchUpdates = 0;
    int modulationUpdates = 0;
    int fullUpdates = 0;
};

// The parameter changes the effect reported, as a host records them.
struct HostReport {
    std::int32_t index;
    float value;
};

// A host's event list: count, then that many event pointers.
class EventBatch {
public:
    static constexpr std::size_t kCapacity = 64;

    EventBatch& add(std::uint8_t status, std::uint8_t first, std::uint8_t second,
                    std::int32_t delta = 0) {
        // at() makes a 65th event throw instead of writing past the array, and returning *this
        // lets adds be chained.
        events_.at(count_++) = midiEvent(status, first, second, delta);
        return *this;
    }

    EventList* list() {
        // Each call rebuilds the list in place over storage_ and points at events_, so the batch
        // must outlive the list it returns.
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
    // Room for the list header plus one pointer for each of the kCapacity events.
    alignas(EventList)
        std::array<std::byte, sizeof(EventList) + kCapacity * sizeof(KytEvent*)> storage_{};
};

// Eight output buffers of one block.
struct Block {
    explicit Block(std::int32_t frames)
        : buffers(Pell::kOutputCount, std::vector<float>(static_cast<std::size_t>(frames), 9.0f)) {
        for (std::vector<float>& buffer : buffers) {
            pointers.push_back(buffer.data());
        }
    }
    std::vector<std::vector<float>> buffers;
    std::vector<float*> pointers;
};

class EngineFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t kBlock = 64;
    static constexpr float kRate = 48000.0f;

    // Parameter changes go to a static list because the callback gets no fixture. The version
    // request is answered with 2400 and every other request with 0.
    static std::intptr_t host(EffectRecord*, std::int32_t request, std::int32_t index,
                              std::intptr_t, void*, float opt) {
        if (request == hostParameterChanged) {
            reports().push_back({index, opt});
        }
        return request == hostVersion ? 2400 : 0;
    }
    static std::vector<HostReport>& reports() {
        static std::vector<HostReport> list;
        return list;
    }

    void SetUp() override {
        // Building the wavetables takes a while; one share held for the whole run keeps them.
        static const OscillatorTables keptTables;
        // The static list outlives each test, so it is emptied before each new one.
        reports().clear();
        effect = std::make_unique<Pell>(&EngineFixture::host, &ProbeVoice::make);
        ASSERT_NE(effect->voices(), nullptr);
        engine = effect->voices();
        // Rate and block size are set before audio is activated.
        effect->changeSampleRate(kRate);
        effect->changeMaxBlockSize(kBlock);
        effect->activateAudio();
    }

    void send(std::uint8_t status, std::uint8_t first, std::uint8_t second,
              std::int32_t delta = 0) {
        EventBatch batch;
        batch.add(status, first, second, delta);
        effect->consumeEvents(batch.list());
    }
    void noteOn(std::int32_t channel, std::int32_t key) {
        // Channel 0 to 15 is ORed into the status, and notes start at velocity 100.
        send(static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key), 100);
    }
    void noteOff(std::int32_t channel, std::int32_t key) {
        send(static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 0);
    }
    void controller(std::int32_t channel, std::int32_t number, std::int32_t value) {
        send(static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(number),
             static_cast<std::uint8_t>(value));
    }
    void programChange(std::int32_t channel, std::int32_t program) {
        send(static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program), 0);
    }

    Block render(std::int32_t frames = kBlock) {
        Block block(frames);
        effect->renderReplacing(nullptr, block.pointers.data(), frames);
        return block;
    }

    // The sounding voices, newest first.
    std::vector<ProbeVoice*> sounding() {
        std::vector<ProbeVoice*> voices;
        for (Voice& voice : engine->activeVoices()) {
            if (voice.state == VoiceState::active) {
                // Only active voices count, so finished or fading ones are left out; the cast
                // holds because the fixture's factory makes only ProbeVoice.
                voices.push_back(static_cast<ProbeVoice*>(&voice));
            }
        }
        return voices;
    }
    ProbeVoice* voiceOf(std::int32_t channel, std::int32_t key) {
        for (ProbeVoice* voice : sounding()) {
            if (voice->channel == channel && voice->key == key) {
                return voice;
            }
        }
        // Null when no sounding voice plays that key on that channel.
        return nullptr;
    }

    // Plays program on channel through the editor's program selection.
    void selectProgram(std::int32_t channel, std::int32_t program) {
        // Editor values are normalised: channel 3 sends 0.2 and program 64 sends 0.504. The
        // channel goes first because the program is set for the current channel.
        effect->applyEditorValue(ParameterId::currentChannel, channel / 15.0f);
        effect->applyEditorValue(ParameterId::channelProgram, program / 127.0f);
    }

    std::unique_ptr<Pell> effect;
    PellVoices* engine = nullptr;
};

} // namespace Halvern
