// The 4-pole block in groups of four frames: the sources frame by frame, then the filter's
// control values (cutoff, feedback and coefficients) four lanes at a time, then the filter
// recursion in double precision without rounding each stage, then the output accumulation four
// lanes at a time. It computes the scalar loop's signal up to rounding.
#pragma once

#include "synth/dsp/FourLanes.h"
#include "synth/dsp/FourPoleFilter.h"
#include "synth/dsp/PellVoiceFrames.h"

#include <cstdint>
#include <utility>

namespace Halvern {

// Whether 4-pole voices may take the grouped path at all. Nothing changes it; the editor shows it.
inline constexpr bool kVectorProcessing = true;

// Grouped stores need both output buffers on 16-byte boundaries (the envelope buffers always
// are); checked for every block, since the framework offsets buffers of notes that start or end
// inside a block.
[[nodiscard]] inline bool isVectorAligned(const float* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

// Glide blocks never come here. Groups need left and right 16-byte aligned; without that, and
// for the frames after the last group, frames go one by one through the same arithmetic, so a
// frame sounds the same wherever a block cuts the groups.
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

    // What the filter takes for four frames: the mixer's signal and the coefficients of each
    // frame's control value u, whose feedback amount costs a division and a fifth power per group
    // instead of per frame.
    struct GroupInputs {
        alignas(16) double mix[4];
        alignas(16) double a[4];
        alignas(16) double b[4];
        alignas(16) double fb[4];
    };
    const auto groupControls = [&](GroupInputs& in, Value u) {
        const Value v = Lanes::min(Lanes::max(u, zero), one);
        const Value f = Lanes::mul(v, fScale);
        const Value f2 = Lanes::mul(f, f);
        const Value f5 = Lanes::mul(Lanes::mul(f2, f2), f);
        const Value shape = Lanes::sub(Lanes::div(oneAndHalf, Lanes::add(v, one)), half);
        Lanes::storeDoubles(in.fb,
                            Lanes::max(Lanes::sub(Lanes::mul(feedbackScale, shape), f5), zero));
        const Value stageA = Lanes::sub(one, Lanes::mul(v, aScale));
        Lanes::storeDoubles(in.a, stageA);
        Lanes::storeDoubles(in.b, Lanes::mul(Lanes::sub(one, stageA), bScale));
    };
    const auto filterEnvAt = [&](std::int32_t i) {
        return FilterEnvBuffered ? Lanes::load(controls.filterEnv + i)
                                 : Lanes::splat(controls.filterEnvConstant);
    };
    // The mixer's signal, each frame's modulation signal with it.
    alignas(16) double modulation[4];
    const auto sourceFrame = [&](GroupInputs & in, std::int32_t j) __attribute__((always_inline)) {
        in.mix[j] = sources.next<P>();
        if constexpr (!isPlain(P)) {
            modulation[j] = sources.modSignal;
        }
    };
    const auto finishGroup = [&](GroupInputs& in, std::int32_t i) {
        Value u = Lanes::add(cutoff, filterEnvAt(i));
        if constexpr (!isPlain(P)) {
            // u follows each frame's modulation signal.
            u = Lanes::add(u, Lanes::mul(Lanes::loadDoubles(modulation), modulationDepth));
        }
        groupControls(in, u);
    };
    const auto output = [&](const double* y, std::int32_t i) {
        const Value amp = AmpEnvBuffered ? Lanes::load(controls.ampEnv + i) : ampConstant;
        const Value e = Lanes::mul(amp, Lanes::loadDoubles(y));
        Lanes::store(left + i, Lanes::add(Lanes::load(left + i), Lanes::mul(e, outputLeft)));
        Lanes::store(right + i, Lanes::add(Lanes::load(right + i), Lanes::mul(e, outputRight)));
    };

    alignas(16) double y[4];
    const bool aligned = isVectorAligned(left) && isVectorAligned(right);
    const std::int32_t groups = aligned ? frames / 4 : 0;
    const std::int32_t i = groups * 4;
    // Without modulation or a filter envelope buffer the control holds for the whole block.
    constexpr bool kHeldControl = isPlain(P) && !FilterEnvBuffered;
    FourPoleFilter::Control c{};
    if constexpr (kHeldControl) {
        c = filter.control(controls.controlValue<P, FilterEnvBuffered>(sources, 0));
        for (std::int32_t g = 0; g < groups; ++g) {
#pragma GCC unroll 4
            for (std::int32_t j = 0; j < 4; ++j) {
                y[j] = filter.processUnrounded(sources.next<P>(), c.a, c.b, c.fb);
            }
            output(y, 4 * g);
        }
    } else if (groups > 0) {
        // Two stages a group apart: the sources and controls of the next group are computed while
        // the filter, which waits on its own previous output, runs through this one.
        GroupInputs inputs[2];
        GroupInputs* current = &inputs[0];
        GroupInputs* next = &inputs[1];
#pragma GCC unroll 4
        for (std::int32_t j = 0; j < 4; ++j) {
            sourceFrame(*current, j);
        }
        finishGroup(*current, 0);
        const auto filterGroup = [&](std::int32_t j) {
            y[j] = filter.processUnrounded(current->mix[j], current->a[j], current->b[j],
                                           current->fb[j]);
        };
        for (std::int32_t g = 0; g + 1 < groups; ++g) {
#pragma GCC unroll 4
            for (std::int32_t j = 0; j < 4; ++j) {
                sourceFrame(*next, j);
                filterGroup(j);
            }
            finishGroup(*next, 4 * (g + 1));
            output(y, 4 * g);
            std::swap(current, next);
        }
#pragma GCC unroll 4
        for (std::int32_t j = 0; j < 4; ++j) {
            filterGroup(j);
        }
        output(y, i - 4);
    }
    // The remaining frames, each as lane 0 of a group of its own.
    for (std::int32_t k = i; k < frames; ++k) {
        GroupInputs in;
        in.mix[0] = sources.next<P>();
        if constexpr (kHeldControl) {
            y[0] = filter.processUnrounded(in.mix[0], c.a, c.b, c.fb);
        } else {
            Value u =
                Lanes::add(cutoff, FilterEnvBuffered ? Lanes::splat(controls.filterEnv[k])
                                                     : Lanes::splat(controls.filterEnvConstant));
            if constexpr (!isPlain(P)) {
                u = Lanes::add(u, Lanes::mul(Lanes::splat(static_cast<float>(sources.modSignal)),
                                             modulationDepth));
            }
            groupControls(in, u);
            y[0] = filter.processUnrounded(in.mix[0], in.a[0], in.b[0], in.fb[0]);
        }
        const float amp = AmpEnvBuffered ? controls.ampEnv[k] : controls.ampEnvConstant;
        const float e = amp * static_cast<float>(y[0]);
        left[k] = left[k] + e * static_cast<float>(controls.outputLeft);
        right[k] = right[k] + e * static_cast<float>(controls.outputRight);
    }
    voiceSources.keepMotion(sources);
    voiceFilter = filter;
}

} // namespace Halvern
