// The frame loops of a voice's block: oscillators, noise and modulation signal, filter control
// value, filter and output. Each loop is specialised per block by procedure and by which
// envelopes deliver a buffer, so a plain block reads no noise, a block whose tables stay reads
// one table per oscillator, and a sustaining envelope costs nothing per frame.
#pragma once

#include "synth/dsp/OscillatorTables.h"
#include "voicer/NoiseReader.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Halvern {

enum class FrameProcedure {
    plain,          // no modulation and no noise: no noise is read
    twoOscillators, // plain with oscillator 3 silent: its phase stays for the voice to move
    modulated,      // noise, and oscillator 3 and noise as a modulation signal
    crossfade,      // modulated, each oscillator fading from its last table to the block's
    glide,          // crossfade, with the increments ramping toward the block end's pitch
};

// Without modulation the filter's control value follows the envelope alone.
constexpr bool isPlain(FrameProcedure p) {
    return p == FrameProcedure::plain || p == FrameProcedure::twoOscillators;
}

constexpr bool fadesTables(FrameProcedure p) {
    return p == FrameProcedure::crossfade || p == FrameProcedure::glide;
}

struct Oscillator {
    double increment = 0.0;                     // table entries per frame
    double phase = 0.0;                         // within (-4096, 4096)
    double gain = 0.0;                          // mixer gain
    double ramp = 0.0;                          // increment change per frame in a glide step
    double lastIncrement = 0.0;                 // at the end of the last control step
    float modScale = 0.0f;                      // increment * 0.125, for the pitch modulation
    double modStep = 0.0;                       // the pitch modulation's depth times modScale
    std::int32_t wave = 0;                      // position 0..5
    const Wavetable* pitchTable = &sineTable(); // the table for its own pitch
    const Wavetable* table = &sineTable();      // the table it plays, at the end of a fade
    const Wavetable* fadeFrom = &sineTable();   // the table a fading step starts from

    [[nodiscard]] std::int32_t index() const {
        return static_cast<std::int32_t>(phase) & (kWavetableLength - 1);
    }
    [[nodiscard]] double read() const { return table->values[index()]; }
    // fade: 0 for fadeFrom alone, 1 for table alone.
    [[nodiscard]] double read(double fade) const {
        const std::int32_t i = index();
        const double from = fadeFrom->values[i];
        return from + fade * (table->values[i] - from);
    }

    // Keeps the phase within (-4096, 4096), where the conversion to an index is exact and the
    // index is unchanged.
    [[gnu::always_inline]] void advance(double step) {
        phase += step;
        if (std::abs(phase) >= kWavetableLength) {
            wrap();
        }
    }

    // frames' advances at once, for an oscillator nobody hears: the same phase up to rounding.
    // No frames leave the phase as it is, as the remainder would.
    void skip(std::int32_t frames) {
        if (frames == 0) {
            return;
        }
        // fmod's exact remainder: dividing by a power of two and subtracting whole cycles loses
        // nothing, and a voice moves its silent oscillator 3 at every grid point.
        constexpr auto kCycle = static_cast<double>(kWavetableLength);
        const double target = phase + increment * frames;
        phase = target - kCycle * static_cast<double>(static_cast<std::int64_t>(target / kCycle));
    }

    // Loops, since at low sample rates an increment can exceed a whole cycle.
    void wrap() {
        while (phase >= kWavetableLength) {
            phase -= kWavetableLength;
        }
        while (phase <= -kWavetableLength) {
            phase += kWavetableLength;
        }
    }
};

// What makes the mixer's signal. The voice copies it into a local for the block and back after,
// so the frame loop works on registers.
struct SoundSources {
    Oscillator osc1;
    Oscillator osc2;
    Oscillator osc3;
    NoiseReader noise;
    double noiseGain = 0.0;
    double osc3ModAmount = 0.0;
    double noiseModAmount = 0.0;
    double osc3Offset = 0.0;    // lifts oscillator 3's square and pulses when it modulates
    double pitchModDepth = 0.0; // 8 with oscillator modulation on, else 0
    double osc3Value = 0.0;     // oscillator 3's last table value
    double modSignal = 0.0;     // the last frame's modulation signal
    double noisePeak = 1.0;     // the largest noise value, either sign
    double fade = 1.0;          // how far a fading step has come from the old tables to the new
    double fadeStep = 0.0;      // per frame

    [[nodiscard]] bool pitchModulated() const {
        return pitchModDepth != 0.0 && (osc3ModAmount != 0.0 || noiseModAmount != 0.0);
    }

    // Takes back from the local copy a run of frames worked on what the frames move (phases,
    // glide increments, noise position, the modulation's last values, the fade); copying the
    // whole struct back would cost a run of small calls as much as many frames.
    void keepMotion(const SoundSources& run) {
        osc1.phase = run.osc1.phase;
        osc2.phase = run.osc2.phase;
        osc3.phase = run.osc3.phase;
        osc1.increment = run.osc1.increment;
        osc2.increment = run.osc2.increment;
        osc3.increment = run.osc3.increment;
        noise = run.noise;
        osc3Value = run.osc3Value;
        modSignal = run.modSignal;
        fade = run.fade;
    }

    // Once per run of frames, so that a frame takes one product per oscillator; the same numbers as
    // depth * signal * scale, the depth being 0 or a power of two.
    void scalePitchModulation() {
        osc1.modStep = pitchModDepth * osc1.modScale;
        osc2.modStep = pitchModDepth * osc2.modScale;
    }

    // How far the pitch modulation can scale the frequencies of oscillators 1 and 2 while
    // oscillator 3's phase moves on by up to osc3Span entries: the largest |1 + modSignal| that
    // its values on the way and the noise can make.
    [[nodiscard]] double pitchModulationReach(double osc3Span) const {
        double low = 0.0;
        double high = 0.0;
        if (osc3ModAmount != 0.0) {
            auto [lowest, highest] = osc3.table->range(osc3.phase, osc3Span);
            if (osc3.fadeFrom != osc3.table) {
                const auto [fromLow, fromHigh] = osc3.fadeFrom->range(osc3.phase, osc3Span);
                lowest = std::min(lowest, fromLow);
                highest = std::max(highest, fromHigh);
            }
            low = osc3ModAmount * (lowest + osc3Offset);
            high = osc3ModAmount * (highest + osc3Offset);
        }
        const double noiseReach = noiseModAmount * noisePeak;
        return std::max(1.0 + high + noiseReach, -(1.0 + low - noiseReach));
    }

    // One frame's mixer output; in the modulated procedures also this frame's modSignal.
    // Always inlined: as a call it would keep the whole struct in memory through every frame.
    template <FrameProcedure P> [[gnu::always_inline]] double next() {
        const double value1 = readOscillator<P>(osc1);
        const double value2 = readOscillator<P>(osc2);
        if constexpr (P == FrameProcedure::twoOscillators) {
            osc1.advance(osc1.increment);
            osc2.advance(osc2.increment);
            return value1 * osc1.gain + value2 * osc2.gain;
        }
        osc3Value = readOscillator<P>(osc3);
        double mix = value1 * osc1.gain + value2 * osc2.gain + osc3Value * osc3.gain;
        if constexpr (P == FrameProcedure::plain) {
            osc1.advance(osc1.increment);
            osc2.advance(osc2.increment);
            osc3.advance(osc3.increment);
        } else {
            // The previous frame's signal moves the pitch of oscillators 1 and 2.
            osc1.advance(osc1.increment + modSignal * osc1.modStep);
            osc2.advance(osc2.increment + modSignal * osc2.modStep);
            osc3.advance(osc3.increment);
            const double n = noise.nextNoise();
            mix += n * noiseGain;
            modSignal = osc3ModAmount * (osc3Value + osc3Offset) + noiseModAmount * n;
        }
        if constexpr (P == FrameProcedure::glide) {
            osc1.increment += osc1.ramp;
            osc2.increment += osc2.ramp;
            osc3.increment += osc3.ramp;
        }
        if constexpr (fadesTables(P)) {
            fade += fadeStep;
        }
        return mix;
    }

private:
    template <FrameProcedure P>
    [[gnu::always_inline]] double readOscillator(const Oscillator& oscillator) const {
        if constexpr (fadesTables(P)) {
            return oscillator.read(fade);
        } else {
            return oscillator.read();
        }
    }
};

// A block's envelope values and the coefficients the frame loops read.
struct BlockControls {
    const float* filterEnv = nullptr; // the filter envelope's buffer, when it rendered one
    const float* ampEnv = nullptr;
    float filterEnvConstant = 0.0f; // the value for the whole block otherwise
    float ampEnvConstant = 0.0f;
    float cutoff = 0.0f; // the cutoff coefficient, in single precision as the filters take it
    double filterModDepth = 0.0;
    double outputLeft = 0.0;
    double outputRight = 0.0;

    template <bool FilterEnvBuffered> [[nodiscard]] float filterEnvAt(std::int32_t i) const {
        if constexpr (FilterEnvBuffered) {
            return filterEnv[i];
        } else {
            return filterEnvConstant;
        }
    }
    template <bool AmpEnvBuffered> [[nodiscard]] float ampEnvAt(std::int32_t i) const {
        if constexpr (AmpEnvBuffered) {
            return ampEnv[i];
        } else {
            return ampEnvConstant;
        }
    }

    // The filter's control value u for a frame.
    template <FrameProcedure P, bool FilterEnvBuffered>
    [[nodiscard]] float controlValue(const SoundSources& sources, std::int32_t i) const {
        const float u = cutoff + filterEnvAt<FilterEnvBuffered>(i);
        if constexpr (isPlain(P)) {
            return u;
        } else {
            return static_cast<float>(u + sources.modSignal * filterModDepth);
        }
    }
};

// Frames begin..end - 1, one by one, through filter (TwoPoleFilter or FourPoleFilter), adding
// into left and right.
template <FrameProcedure P, bool FilterEnvBuffered, bool AmpEnvBuffered, class Filter>
void renderFrames(SoundSources& sources, Filter& filter, const BlockControls& controls, float* left,
                  float* right, std::int32_t begin, std::int32_t end) {
    // Copies the compiler can keep in registers: the output stores cannot touch them.
    SoundSources s = sources;
    Filter f = filter;
    const BlockControls c = controls;
    // Without modulation or a filter envelope buffer the control holds for the whole block.
    constexpr bool kBlockControl = isPlain(P) && !FilterEnvBuffered;
    typename Filter::Control control{};
    if constexpr (kBlockControl) {
        control = f.control(c.controlValue<P, FilterEnvBuffered>(s, begin));
    }
    for (std::int32_t i = begin; i < end; ++i) {
        const double mix = s.next<P>();
        if constexpr (!kBlockControl) {
            control = f.control(c.controlValue<P, FilterEnvBuffered>(s, i));
        }
        const double y = f.processWith(mix, control);
        const double a = c.ampEnvAt<AmpEnvBuffered>(i) * y;
        left[i] += static_cast<float>(a * c.outputLeft);
        right[i] += static_cast<float>(a * c.outputRight);
    }
    sources.keepMotion(s);
    filter = f;
}

// Calls body(procedure, filterEnvBuffered, ampEnvBuffered) with the three as compile-time
// constants (std::integral_constant), so it can pick a specialised loop once per block.
template <class Body>
void withBlockVariant(FrameProcedure procedure, bool filterEnvBuffered, bool ampEnvBuffered,
                      Body&& body) {
    const auto withAmp = [&](auto p, auto f) {
        if (ampEnvBuffered) {
            body(p, f, std::true_type{});
        } else {
            body(p, f, std::false_type{});
        }
    };
    const auto withFilter = [&](auto p) {
        if (filterEnvBuffered) {
            withAmp(p, std::true_type{});
        } else {
            withAmp(p, std::false_type{});
        }
    };
    switch (procedure) {
    case FrameProcedure::plain:
        withFilter(std::integral_constant<FrameProcedure, FrameProcedure::plain>{});
        break;
    case FrameProcedure::twoOscillators:
        withFilter(std::integral_constant<FrameProcedure, FrameProcedure::twoOscillators>{});
        break;
    case FrameProcedure::modulated:
        withFilter(std::integral_constant<FrameProcedure, FrameProcedure::modulated>{});
        break;
    case FrameProcedure::crossfade:
        withFilter(std::integral_constant<FrameProcedure, FrameProcedure::crossfade>{});
        break;
    case FrameProcedure::glide:
        withFilter(std::integral_constant<FrameProcedure, FrameProcedure::glide>{});
        break;
    }
}

} // namespace Halvern
