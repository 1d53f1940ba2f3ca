// The synthesizer made in the test's process and played through the tests' plug-in fixture, so
// it is reached only through its effect record: requests, MIDI with request 25, parameters and
// audio. The editor's channel settings go through the editor's path.
#pragma once

#include "protocol/KytProtocol.h"
#include "protocol/host/CallbackHost.h"
#include "synth/engine/ProgramParameters.h"
#include "synth/plugin/Pell.h"
#include "tests/support/PlayingPlugin.h"
#include "tests/synth/engine/EngineFixture.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Halvern {

// The 37 program parameters of a channel, as host values 0..1.
using Sound = std::array<float, kProgramParameterCount>;

// A plain sound to start from: oscillator 1 alone, a triangle at the key's pitch, the filter
// open, no filter envelope, the amplifier at full level from the first frame, every switch off.
inline Sound plainTriangle() {
    using namespace ParameterId;
    Sound s{};
    s[tune] = 0.5f;
    s[range1] = s[range2] = s[range3] = 0.6f; // position 3: the key's own octave
    s[osc2] = s[osc3] = 0.5f;
    s[mix1] = 1.0f;
    s[cutoff] = 1.0f;
    s[filterSustain] = 1.0f;
    s[vcaSustain] = 1.0f;
    s[bendRange] = 2.0f / 12.0f;
    return s;
}

// Equal temperament from A440, independent of how the synthesizer counts its pitch.
inline double keyHertz(double key) {
    return 440.0 * std::exp2((key - 69.0) / 12.0);
}

class TarskHost {
public:
    // Output buffers start on 16-byte boundaries unless misaligned, when they start 4 bytes on.
    TarskHost(float rate, std::int32_t block, bool misaligned = false)
        : rate_(rate), block_(block), offset_(misaligned ? 1 : 0), effect_(makeEffect()),
          plugin_(effect_->effectRecord(), "Tarsk",
                  {static_cast<std::uint32_t>(rate), static_cast<std::uint32_t>(block)}, 0) {
        for (std::vector<float>& storage : storage_) {
            storage.resize(static_cast<std::size_t>(block + 8));
        }
    }
    TarskHost(const TarskHost&) = delete;
    TarskHost& operator=(const TarskHost&) = delete;

    void parameter(std::int32_t channel, std::int32_t id, float value) {
        plugin_.host().writeParameter(channel * kProgramParameterCount + id, value);
    }
    void sound(std::int32_t channel, const Sound& values) {
        for (std::int32_t id = 0; id < kProgramParameterCount; ++id) {
            parameter(channel, id, values[static_cast<std::size_t>(id)]);
        }
    }
    // The editor's channel and instrument settings (ids 42..46) of a channel.
    void channelSetting(std::int32_t channel, std::int32_t id, float value) {
        effect().applyEditorValue(ParameterId::currentChannel, channel / 15.0f);
        effect().applyEditorValue(id, value);
    }

    void midi(std::uint8_t status, std::int32_t first, std::int32_t second,
              std::int32_t delta = 0) {
        events_.clear();
        events_.add(status, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                    delta);
        plugin_.send(events_);
    }
    void noteOn(std::int32_t channel, std::int32_t key, std::int32_t velocity = 100) {
        midi(static_cast<std::uint8_t>(0x90 | channel), key, velocity);
    }
    void noteOff(std::int32_t channel, std::int32_t key) {
        midi(static_cast<std::uint8_t>(0x80 | channel), key, 0);
    }
    void controller(std::int32_t channel, std::int32_t number, std::int32_t value) {
        midi(static_cast<std::uint8_t>(0xB0 | channel), number, value);
    }

    // Renders frames in host blocks and appends them to the 8 outputs.
    void render(std::int32_t frames) {
        std::array<float*, Pell::kOutputCount> pointers{};
        for (std::size_t o = 0; o < pointers.size(); ++o) {
            pointers[o] = connected[o] ? aligned(storage_[o].data()) + offset_ : nullptr;
        }
        for (std::int32_t done = 0; done < frames; done += block_) {
            const std::int32_t n = std::min(block_, frames - done);
            plugin_.renderInto(pointers.data(), n);
            for (std::size_t o = 0; o < pointers.size(); ++o) {
                if (connected[o]) {
                    outputs[o].insert(outputs[o].end(), pointers[o], pointers[o] + n);
                }
            }
        }
    }
    void renderSeconds(double seconds) { render(static_cast<std::int32_t>(seconds * rate_)); }
    // A rate request after the one made at construction; rendering still counts in the first.
    void requestSampleRate(float rate) { plugin_.request(reqSampleRate, 0, 0, nullptr, rate); }
    void clearOutputs() {
        for (std::vector<float>& output : outputs) {
            output.clear();
        }
    }

    [[nodiscard]] Pell& effect() { return *effect_; }
    [[nodiscard]] float rate() const { return rate_; }

    // Everything rendered so far, per output; an output that is not connected gets a null
    // buffer and stays empty.
    std::array<std::vector<float>, Pell::kOutputCount> outputs;
    std::array<bool, Pell::kOutputCount> connected{true, true, true, true, true, true, true, true};

private:
    // The plug-in fixture closes it, which deletes it.
    static Pell* makeEffect() {
        // Building the wavetables takes a while; one share held for the whole run keeps them.
        static const OscillatorTables keptTables;
        return new Pell(&kyt::CallbackHost::callback);
    }
    static float* aligned(float* p) {
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        return reinterpret_cast<float*>((address + 15) & ~std::uintptr_t{15});
    }

    float rate_;
    std::int32_t block_;
    std::int32_t offset_;
    Pell* effect_;
    PlayingPlugin plugin_;
    EventQueue events_;
    std::array<std::vector<float>, Pell::kOutputCount> storage_;
};

// The fundamental from the rising zero crossings of samples [begin, end), interpolated between
// frames; 0 when fewer than two crossings.
inline double fundamental(const std::vector<float>& x, double rate, std::size_t begin,
                          std::size_t end) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end && i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            const double at = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            first = first < 0.0 ? at : first;
            last = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

inline float peak(const std::vector<float>& x, std::size_t begin = 0,
                  std::size_t end = static_cast<std::size_t>(-1)) {
    float p = 0.0f;
    for (std::size_t i = begin; i < end && i < x.size(); ++i) {
        p = std::max(p, std::abs(x[i]));
    }
    return p;
}

// The index after the last frame that is not exactly 0; 0 for silence.
inline std::size_t soundEnd(const std::vector<float>& x) {
    for (std::size_t i = x.size(); i > 0; --i) {
        if (x[i - 1] != 0.0f) {
            return i;
        }
    }
    return 0;
}

} // namespace Halvern
