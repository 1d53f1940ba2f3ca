// The 4-pole block in groups of four frames: the sources frame by frame, then the filter's
// control values (cutoff, feedback and coefficients) four lanes at a time, then the filter
// recursion in double precision without rounding each stage, then the output accumulation four
// lanes at a time. It computes the scalar loop's signal up to rounding.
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
    const Value aScale = Lanes::splat(1.4f);
    const Value bScale = Lanes::splat(0.7692308f);
    const Value cutoff = Lanes::splat(controls.cutoff);
    const Value modulationDepth = Lanes::splat(static_cast<float>(controls.filterModDepth));
    const Value feedbackScale = Lanes::splat(4.5f * static_cast<float>(filter.resonance()));

    // Four frames' control values u: their feedback amounts and stage coefficients, with a
    // division and a fifth power per group instead of per frame.
    alignas(16) double a[4];
    alignas(16) double b[4];
    alignas(16) double fb[4];
    const auto groupControls = [&](Value u) {
        const Value v = Lanes::min(Lanes::max(u, zero), one);
        const Value f = Lanes::mul(v, fScale);
        const Value f2 = Lanes::mul(f, f);
        const Value f5 = Lanes::mul(Lanes::mul(f2, f2), f);
        const Value shape = Lanes::sub(Lanes::div(oneAndHalf, Lanes::add(v, one)), half);
        Lanes::storeDoubles(fb,
                            Lanes::max(Lanes::sub(Lanes::mul(feedbackScale, shape), f5), zero));
        const Value stageA = Lanes::sub(one, Lanes::mul(v, aScale));
        Lanes::storeDoubles(a, stageA);
        Lanes::storeDoubles(b, Lanes::mul(Lanes::sub(one, stageA), bScale));
    };
    // Without modulation or a filter envelope buffer the control holds for the whole block.
    constexpr bool kBlockControl = isPlain(P) && !FilterEnvBuffered;
    FourPoleFilter::Control blockControl;
    if constexpr (kBlockControl) {
        blockControl = filter.control(controls.controlValue<P, FilterEnvBuffered>(sources, 0));
    }

    alignas(16) double y[4];
    std::int32_t i = 0;
    for (; i < frames - 3; i += 4) {
        if constexpr (kBlockControl) {
#pragma GCC unroll 4
            for (std::int32_t j = 0; j < 4; ++j) {
                y[j] = filter.processUnrounded(sources.next<P>(), blockControl.a, blockControl.b,
                                               blockControl.fb);
            }
        } else {
            const Value filterEnv = FilterEnvBuffered ? Lanes::load(controls.filterEnv + i)
                                                      : Lanes::splat(controls.filterEnvConstant);
            double mix[4];
            if constexpr (isPlain(P)) {
                groupControls(Lanes::add(cutoff, filterEnv));
#pragma GCC unroll 4
                for (std::int32_t j = 0; j < 4; ++j) {
                    mix[j] = sources.next<P>();
                }
            } else {
                // u follows each frame's modulation signal.
                alignas(16) double modulation[4];
#pragma GCC unroll 4
                for (std::int32_t j = 0; j < 4; ++j) {
                    mix[j] = sources.next<P>();
                    modulation[j] = sources.modSignal;
                }
                groupControls(Lanes::add(
                    Lanes::add(cutoff, filterEnv),
                    Lanes::mul(Lanes::loadDoubles(modulation), modulationDepth)));
            }
#pragma GCC unroll 4
            for (std::int32_t j = 0; j < 4; ++j) {
                y[j] = filter.processUnrounded(mix[j], a[j], b[j], fb[j]);
            }
        }
        const Value amp = AmpEnvBuffered ? Lanes::load(controls.ampEnv + i) : ampConstant;
        const Value e = Lanes::mul(amp, Lanes::loadDoubles(y));
        Lanes::store(left + i, Lanes::add(Lanes::load(left + i), Lanes::mul(e, outputLeft)));
        Lanes::store(right + i, Lanes::add(Lanes::load(right + i), Lanes::mul(e, outputRight)));
    }
    if constexpr (P == FrameProcedure::twoOscillators) {
        sources.osc3.skip(i);
    }
    voiceSources = sources;
    voiceFilter = filter;
    renderFrames<P, FilterEnvBuffered, AmpEnvBuffered>(voiceSources, voiceFilter, controls, left,
                                                       right, i, frames);
}

} // namespace Halvern
