// The 4-pole block in groups of four frames: the filter's control values and the output
// accumulation four lanes at a time, the filter recursion frame by frame. It computes the
// scalar loop's signal up to rounding: control values and output products in single precision.
#pragma once

#include "FourLanes.h"
#include "FourPoleFilter.h"
#include "PellVoiceFrames.h"

#include <cstdint>

namespace Halvern {

// Whether 4-pole voices may take the grouped path at all. Nothing changes it; the editor shows it.
inline constexpr bool kVectorProcessing = true;

// Grouped stores need both output buffers on 16-byte boundaries (the envelope buffers always
// are); checked for every block, since the framework offsets buffers of notes that start or end
// inside a block.
[[nodiscard]] inline bool isVectorAligned(const float* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

// Glide blocks never come here. left and right: 16-byte aligned.
template <class Lanes, FrameProcedure P, bool FilterEnvBuffered, bool AmpEnvBuffered>
void renderFourPoleGroups(SoundSources& voiceSources, FourPoleFilter& voiceFilter,
                          const BlockControls& controls, float* left, float* right,
                          std::int32_t frames) {
    static_assert(P != FrameProcedure::glide);
    // Copies the compiler can keep in registers: the output stores cannot touch them.
    SoundSources sources = voiceSources;
    FourPoleFilter filter = voiceFilter;
    using Value = typename Lanes::Value;
    const Value outputLeft = Lanes::splat(static_cast<float>(controls.outputLeft));
    const Value outputRight = Lanes::splat(static_cast<float>(controls.outputRight));
    const Value ampConstant = Lanes::splat(controls.ampEnvConstant);
    const Value zero = Lanes::splat(0.0f);
    const Value one = Lanes::splat(1.0f);
    const Value half = Lanes::splat(0.5f);
    const Value oneAndHalf = Lanes::splat(1.5f);
    const Value fScale = Lanes::splat(0.7246377f);
    const Value cutoff = Lanes::splat(controls.cutoff);
    const Value feedbackScale = Lanes::splat(4.5f * static_cast<float>(filter.resonance()));

    // The plain procedure's u and fb for four frames; a division and a fifth power per group
    // instead of per frame.
    alignas(16) float u[4];
    alignas(16) float fb[4];
    const auto plainControls = [&](Value filterEnv) {
        const Value v = Lanes::min(Lanes::max(Lanes::add(cutoff, filterEnv), zero), one);
        const Value f = Lanes::mul(v, fScale);
        const Value f2 = Lanes::mul(f, f);
        const Value f5 = Lanes::mul(Lanes::mul(f2, f2), f);
        const Value shape = Lanes::sub(Lanes::div(oneAndHalf, Lanes::add(v, one)), half);
        Lanes::store(u, v);
        Lanes::store(fb, Lanes::max(Lanes::sub(Lanes::mul(feedbackScale, shape), f5), zero));
    };
    if constexpr (P == FrameProcedure::plain && !FilterEnvBuffered) {
        plainControls(Lanes::splat(controls.filterEnvConstant));
    }

    alignas(16) float y[4];
    std::int32_t i = 0;
    for (; i < frames - 3; i += 4) {
        if constexpr (P == FrameProcedure::plain) {
            if constexpr (FilterEnvBuffered) {
                plainControls(Lanes::load(controls.filterEnv + i));
            }
            for (std::int32_t j = 0; j < 4; ++j) {
                y[j] = filter.processWithControl(sources.next<P>(), u[j], fb[j]);
            }
        } else {
            // u depends on this frame's modulation signal: frame by frame, as the scalar loop.
            for (std::int32_t j = 0; j < 4; ++j) {
                const double mix = sources.next<P>();
                y[j] = filter.process(mix,
                                      controls.controlValue<P, FilterEnvBuffered>(sources, i + j));
            }
        }
        const Value amp = AmpEnvBuffered ? Lanes::load(controls.ampEnv + i) : ampConstant;
        const Value e = Lanes::mul(amp, Lanes::load(y));
        Lanes::store(left + i, Lanes::add(Lanes::load(left + i), Lanes::mul(e, outputLeft)));
        Lanes::store(right + i, Lanes::add(Lanes::load(right + i), Lanes::mul(e, outputRight)));
    }
    voiceSources = sources;
    voiceFilter = filter;
    renderFrames<P, FilterEnvBuffered, AmpEnvBuffered>(voiceSources, voiceFilter, controls, left,
                                                       right, i, frames);
}

} // namespace Halvern
