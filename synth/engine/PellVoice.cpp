// The voice's note life (start with glide, release, quick fade when stolen), its three updates
// and the block render that picks one specialised frame loop per block.
#include "synth/engine/PellVoice.h"

#include "synth/dsp/VectorFourPole.h"
#include "synth/engine/PellVoices.h"
#include "synth/engine/ProgramParameters.h"
#include "voicer/NoiseTables.h"
#include "voicer/Pitch.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Halvern {
namespace {

constexpr double kLowestPitch = 0.05; // octaves above key 0, for oscillators 1 and 2
constexpr double kHighestPitch = 12.0;
constexpr double kQuickReleaseSetting = 0.15;
// A moving pitch takes a richer table once it is this much below where that table fits.
constexpr double kRicherTableMargin = 15.0 / 16.0;
// A change of tables fades over this many grid steps, whatever lengths the host's calls have.
// Under pitch modulation the tables are chosen as seldom, each choice covering its fade and the
// one after it, so no grid point between two choices depends on oscillator 3's phase.
constexpr std::int32_t kFadeSteps = 8;
constexpr std::int32_t kFadeFrames = kFadeSteps * PellVoices::kControlGrid;

// Oscillator 2 and 3 detune within the middle tenth of the knob, much finer than elsewhere.
constexpr std::array<double, 21> kFineTuning{-0.1,   -0.08,   -0.04, -0.02, -0.01, -0.005, -0.002,
                                             -0.001, -0.0005, 0.0,   0.0,   0.0,   0.0005, 0.001,
                                             0.002,  0.005,   0.01,  0.02,  0.04,  0.08,   0.1};

// Lift oscillator 3's square and pulses so that their low level sits near 0 when it modulates.
constexpr std::array<double, kSelectorPositions> kOsc3Offsets{0.0, 0.0, 0.0, 0.78361, 0.519, 0.359};
// A range position below this one lowers the oscillator by octaves.
constexpr std::int32_t kMiddleRange = 3;

// d: detune -1..1.
double fineTuned(double d) {
    if (d >= -0.1 && d <= 0.1) {
        const auto i = static_cast<std::int32_t>((d + 0.1) * 100.0);
        return kFineTuning[static_cast<std::size_t>(std::clamp(i, 0, 20))];
    }
    return d;
}

void tune(Oscillator& oscillator, double pitch, double pitchFactor) {
    oscillator.increment = pitchFactor * pitchHertz(pitch);
    oscillator.modScale = static_cast<float>(oscillator.increment * 0.125);
}

// Half a cycle per frame is half the sample rate.
double harmonicsThatFit(double increment) {
    return kWavetableLength / 2.0 / increment;
}

// The largest noise value of either sign in the white and in the pink table.
const std::array<double, 2>& noisePeaks() {
    static const std::array<double, 2> peaks = [] {
        const auto peakOf = [](const auto& table) {
            double p = 0.0;
            for (const float v : table) {
                p = std::max(p, std::abs(static_cast<double>(v)));
            }
            return p;
        };
        const NoiseTables& tables = noiseTables();
        return std::array<double, 2>{peakOf(tables.white), peakOf(tables.pink)};
    }();
    return peaks;
}

} // namespace

PellVoice::PellVoice(PellVoices& owner) noexcept
    : ProgramVoice(owner), filterEnvProcessor(&owner.filterEnvelope(0)),
      ampEnvProcessor(&owner.ampEnvelope(0)) {
    filterEnvProcessor.setQuickReleaseSetting(kQuickReleaseSetting);
    ampEnvProcessor.setQuickReleaseSetting(kQuickReleaseSetting);
    setPanOptions(true, false, true);
    static_cast<void>(noisePeaks()); // built here, not by the audio thread
}

std::unique_ptr<ProgramVoice> PellVoice::make(PellVoices& owner, std::int32_t) {
    return std::make_unique<PellVoice>(owner);
}

void PellVoice::startNote(std::int32_t noteKey, double noteVelocity) {
    programRecord = &engine.channelRecord(channel);
    const ProgramRecord& record = *programRecord;
    Voice::startNote(noteKey, noteVelocity);
    rendered = false;
    stealStarted = false;
    gliding = false;
    glidingStep = false;
    fadingStep = false;
    choiceStepsLeft = 0;
    stepLeft = 0;
    osc3Lag = 0;
    sources.modSignal = 0.0;
    fourPole = record.hasSwitch(ProgramSwitch::twoOrFourPole);
    pitch = noteKey / 12.0;
    glideRate = 0.0;
    filterEnvProcessor.attachEnvelope(&engine.filterEnvelope(channel));
    ampEnvProcessor.attachEnvelope(&engine.ampEnvelope(channel));
    // Oscillators 2 and 3 start at random points of their cycles.
    sources.osc1.phase = 0.0;
    sources.osc2.phase = sources.noise.nextNoise() * static_cast<double>(kWavetableLength);
    sources.osc3.phase = sources.noise.nextNoise() * static_cast<double>(kWavetableLength);
    filter.twoPole().clear();
    // With glide off the channel's glide memory is left alone.
    if (record.glide != 0.0f) {
        const std::int32_t previous = engine.swapGlideKey(channel, noteKey);
        if (previous > 0 && previous != noteKey) {
            // 2 * glide^4 seconds whatever the interval, linear in pitch.
            glideTarget = pitch;
            pitch = previous / 12.0;
            const double g = static_cast<double>(record.glide) * record.glide;
            glideRate = (glideTarget - pitch) / (g * g * 2.0 * engine.sampleRate());
            gliding = true;
        }
    }
    fullUpdate(true);
    filterEnvProcessor.trigger();
    ampEnvProcessor.trigger();
    monoLink =
        record.hasSwitch(ProgramSwitch::monoPoly) ? engine.joinMonoList(channel, *this) : nullptr;
}

bool PellVoice::releaseNote(double) {
    // A note whose sound has ended waits silent for the next grid point; a release now would
    // start it again.
    if (!stealStarted && ampEnvProcessor.stage() != EnvelopeStage::Idle) {
        filterEnvProcessor.startRelease(false);
        ampEnvProcessor.startRelease(false);
    }
    return true;
}

bool PellVoice::beginSteal() {
    if (stealStarted) {
        return true;
    }
    stealStarted = true;
    if (!rendered) {
        // Never heard: it ends without a sound.
        state = VoiceState::finished;
        stolen = false;
        return true;
    }
    filterEnvProcessor.startRelease(false);
    ampEnvProcessor.startRelease(true);
    return true;
}

bool PellVoice::mayEnd() const {
    return stealStarted || ampEnvProcessor.mayFallSilent();
}

void PellVoice::stopVoice() {
    if (monoLink != nullptr) {
        engine.leaveMonoList(channel, monoLink);
        monoLink = nullptr;
    }
}

void PellVoice::setVoiceVolume(double x) {
    Voice::setVoiceVolume(x);
    outputCoefficients();
}

void PellVoice::setVoicePan(double x) {
    Voice::setVoicePan(x);
    outputCoefficients();
}

void PellVoice::setVoiceBend(double) {
    pitchUpdate();
    chooseTablesSoon();
}

void PellVoice::setVoiceModulation(double) {
    modulationUpdate();
    chooseTablesSoon();
}

void PellVoice::chooseTablesSoon() {
    // A fade holds its tables to its end.
    if (!fadingStep) {
        choiceStepsLeft = 0;
    }
}

void PellVoice::pitchUpdate() {
    if (programRecord == nullptr) {
        return; // no note yet
    }
    const ProgramRecord& record = *programRecord;
    const double pitchFactor = engine.pitchFactor();
    // bend is -1..1 and the bend range 1 bends by an octave; tune spans +-2 semitones.
    const double base = pitch + bend * record.bendRange + (record.tune - 0.5) * 4.0 / 12.0;

    const std::int32_t range1 =
        selectedPosition(ParameterId::range1, record.osc1Range) - kMiddleRange;
    tune(sources.osc1, std::clamp(base + range1, kLowestPitch, kHighestPitch), pitchFactor);

    // +-7 semitones over the knob.
    const double d2 = fineTuned((record.osc2Frequency - 0.5) * 2.0);
    const std::int32_t range2 =
        selectedPosition(ParameterId::range2, record.osc2Range) - kMiddleRange;
    tune(sources.osc2, std::clamp(base + range2 + d2 * 7.0 / 12.0, kLowestPitch, kHighestPitch),
         pitchFactor);

    // Oscillator 3's lowest range makes it a low-frequency modulator; off the keyboard it
    // centres on key 61 and ignores key, bend and tune. It has no lower limit.
    double d3 = (record.osc3Frequency - 0.5) * 2.0;
    const bool lowestRange3 = record.osc3Range < 0.1;
    const std::int32_t range3 =
        lowestRange3 ? -7 : selectedPosition(ParameterId::range3, record.osc3Range) - kMiddleRange;
    double v3 = 0.0;
    if (record.hasSwitch(ProgramSwitch::osc3Control)) {
        if (!lowestRange3) {
            d3 = fineTuned(d3);
        }
        v3 = base + range3 + d3 * 7.0 / 12.0;
    } else {
        v3 = 5.0 + 1.0 / 12.0 + range3 + (d3 >= 0.0 ? d3 * 33.0 / 12.0 : d3 * 34.0 / 12.0);
    }
    tune(sources.osc3, std::min(v3, kHighestPitch), pitchFactor);

    sources.osc1.wave = selectedPosition(ParameterId::wave1, record.osc1Wave);
    sources.osc2.wave = selectedPosition(ParameterId::wave2, record.osc2Wave);
    sources.osc3.wave = selectedPosition(ParameterId::wave3, record.osc3Wave);
    const OscillatorTables& tables = engine.oscillatorTables();
    for (Oscillator* oscillator : {&sources.osc1, &sources.osc2, &sources.osc3}) {
        oscillator->pitchTable = &tables.selectWavetable(
            oscillator->wave, harmonicsThatFit(oscillator->increment), oscillator == &sources.osc3);
    }
    sources.osc3Offset = kOsc3Offsets[static_cast<std::size_t>(sources.osc3.wave)];
}

void PellVoice::modulationUpdate() {
    if (programRecord == nullptr) {
        return; // no note yet
    }
    const ProgramRecord& record = *programRecord;
    const bool oscModulation = record.hasSwitch(ProgramSwitch::oscModulation);
    const bool filterModulation = record.hasSwitch(ProgramSwitch::filterModulation);
    if (!oscModulation && !filterModulation) {
        sources.osc3ModAmount = 0.0;
        sources.noiseModAmount = 0.0;
        sources.pitchModDepth = 0.0;
        filterModDepth = 0.0;
        return;
    }
    // The wheel fades in a mix of oscillator 3 and noise; modmix chooses between them.
    const double m = modulation * modulation * modulation * modulation;
    sources.osc3ModAmount = m * (1.0 - record.modmix);
    sources.noiseModAmount = m * record.modmix;
    sources.pitchModDepth = oscModulation ? 8.0 : 0.0;
    filterModDepth = filterModulation ? 0.5 : 0.0;
}

void PellVoice::fullUpdate(bool reset) {
    if (programRecord == nullptr) {
        return; // no note yet
    }
    const ProgramRecord& record = *programRecord;
    pitchUpdate();
    fourPole = record.hasSwitch(ProgramSwitch::twoOrFourPole);
    const bool pink = record.hasSwitch(ProgramSwitch::noiseColor);
    sources.noise.setNoiseColour(pink);
    sources.noisePeak = noisePeaks()[pink ? 1 : 0];

    // Amplifier velocity 0 gives a constant 0.5; 1 makes the level follow the velocity.
    const double v = (1.0 - record.ampVelocity) * 0.5 + velocity * record.ampVelocity;
    sources.osc1.gain = record.osc1Volume * v * 0.5;
    sources.osc2.gain = record.osc2Volume * v * 0.5;
    sources.osc3.gain = record.osc3Volume * v * 0.5;
    sources.noiseGain = record.noiseVolume * v * 0.33;

    // Octaves: 3729.3 Hz at cutoff 0.5, +-5 octaves over the knob; both keyboard switches
    // together track the keyboard fully around key 41.
    double octaves = 8.833333 + (record.cutoff - 0.5) * 10.0;
    const double tracking = (key - 41) / 12.0;
    if (record.hasSwitch(ProgramSwitch::keyboard1)) {
        octaves += tracking * 0.3333333333;
    }
    if (record.hasSwitch(ProgramSwitch::keyboard2)) {
        octaves += tracking * 0.6666666666;
    }
    octaves = std::max(octaves, 0.0);
    // The velocity acts on the coefficient itself, not on the octaves.
    cutoffCoef = pitchHertz(octaves) * engine.cutoffFactor() +
                 (velocity - 0.5) * 2.0 * record.filterVelocity;

    filter.setFilterResonance(record.resonance, fourPole);
    outputCoefficients();
    if (reset) {
        filter.fourPole().clear();
    }
    modulationUpdate();
    chooseTablesSoon();
}

void PellVoice::outputCoefficients() {
    // Negative: the voice adds its signal inverted. compensation is 1 in 4-pole mode.
    outputLeft = -gainLeft * filter.compensation();
    outputRight = -gainRight * filter.compensation();
}

void PellVoice::glideStep(std::int32_t frames) {
    const double increment1 = sources.osc1.increment;
    const double increment2 = sources.osc2.increment;
    const double increment3 = sources.osc3.increment;
    pitch += glideRate * frames;
    if ((glideRate > 0.0 && pitch > glideTarget) || (glideRate < 0.0 && pitch < glideTarget)) {
        pitch = glideTarget;
        gliding = false;
    }
    // Increments and tables for the step's end; the frames slide linearly toward them.
    pitchUpdate();
    sources.osc1.ramp = (sources.osc1.increment - increment1) / frames;
    sources.osc2.ramp = (sources.osc2.increment - increment2) / frames;
    sources.osc3.ramp = (sources.osc3.increment - increment3) / frames;
    sources.osc1.increment = increment1;
    sources.osc2.increment = increment2;
    sources.osc3.increment = increment3;
}

bool PellVoice::chooseTables(SoundSources& s, std::int32_t frames, bool glideRamps,
                             bool snap) const {
    // A block's tables must not alias in it, nor in the next block, which can only fade away
    // from them: each oscillator gets the table for the highest pitch it reaches in this block
    // and, moving on as it has since the last block (a glide, a bend), in the next one.
    const auto highestIncrement = [&](Oscillator& o) {
        const double start = std::abs(o.increment);
        const double end = glideRamps ? std::abs(o.increment + o.ramp * frames) : start;
        // A note's first block has no motion to go on.
        const double previous = glideRamps || snap ? start : o.lastIncrement;
        o.lastIncrement = end;
        const double next = previous > 0.0 && end > previous ? end * (end / previous) : end;
        return std::max(start, next);
    };
    const bool pitchModulated = s.pitchModulated();
    const OscillatorTables& tables = engine.oscillatorTables();
    bool changed = false;
    const auto choose = [&](Oscillator& o, double highest, double reach) {
        // The pitch update's choice holds while the oscillator keeps its own pitch.
        const Wavetable* next = o.pitchTable;
        if (highest != std::abs(o.increment) || reach != 1.0) {
            // While the pitch moves, a richer table waits until the pitch has fallen a little
            // below where it fits, so that a vibrato around a version's limit does not keep
            // fading between the two.
            const double harmonics = harmonicsThatFit(highest * reach);
            const Wavetable& current = *o.table;
            const bool sameSet = current.set == o.pitchTable->set;
            if (snap || !sameSet || current.topHarmonic > harmonics) {
                next = &tables.selectWavetable(o.wave, harmonics, &o == &s.osc3);
            } else if (harmonics * kRicherTableMargin < current.richerTop) {
                next = &current;
            } else {
                next =
                    &tables.selectWavetable(o.wave, harmonics * kRicherTableMargin, &o == &s.osc3);
            }
        }
        o.fadeFrom = snap ? next : o.table;
        o.table = next;
        changed = changed || o.fadeFrom != next;
    };
    // Oscillator 3 first: the modulation reads its tables.
    const double highest3 = highestIncrement(s.osc3);
    choose(s.osc3, highest3, 1.0);
    const double reach = pitchModulated ? s.pitchModulationReach(highest3 * 2 * frames) : 1.0;
    choose(s.osc1, highestIncrement(s.osc1), reach);
    choose(s.osc2, highestIncrement(s.osc2), reach);
    return changed;
}

void PellVoice::beginStep(std::int32_t frames) {
    const bool firstStep = !rendered; // starts on its tables; later changes fade
    rendered = true;
    sources.osc3.skip(std::exchange(osc3Lag, 0));
    glidingStep = gliding;
    if (gliding) {
        glideStep(frames);
    }
    stepLeft = frames;
    if (choiceStepsLeft > 0) {
        --choiceStepsLeft;
        return;
    }
    if (!firstStep && !glidingStep && tablesSettled()) {
        return;
    }
    // The tables must hold for the whole fade and the one after it.
    fadingStep = chooseTables(sources, kFadeFrames, glidingStep, firstStep);
    if (fadingStep) {
        choiceStepsLeft = kFadeSteps - 1;
        // The fade's last frame plays the new tables alone.
        sources.fadeStep = 1.0 / kFadeFrames;
        sources.fade = sources.fadeStep;
    } else if (sources.pitchModulated()) {
        choiceStepsLeft = kFadeSteps - 1;
    }
}

void PellVoice::render(float**, float** outputs, std::int32_t frames, std::int32_t offset) {
    renderBlock<NativeLanes>(outputs, frames, offset);
}

template <class Lanes>
void PellVoice::renderBlock(float** outputs, std::int32_t frames, std::int32_t offset) {
    float* left = outputs != nullptr ? outputs[2 * outputPair] : nullptr;
    float* right = outputs != nullptr ? outputs[2 * outputPair + 1] : nullptr;
    for (std::int32_t done = 0; done < frames && state != VoiceState::finished;) {
        if (stepLeft == 0) {
            beginStep(engine.framesToGridPoint(offset + done));
        }
        const std::int32_t run = quietRun(frames - done);
        engine.markChannelActive(channel);
        renderRun<Lanes>(left != nullptr ? left + done : nullptr,
                         right != nullptr ? right + done : nullptr, run);
        passGridPoints(run);
        done += run;
        // A note ends on a grid point, however the host cuts its calls.
        if (stepLeft == 0 && ampEnvProcessor.stage() == EnvelopeStage::Idle) {
            state = VoiceState::finished;
            stolen = false;
        }
    }
}

bool PellVoice::tablesSettled() const {
    const auto steady = [](const Oscillator& o) {
        return o.lastIncrement == std::abs(o.increment) && o.table == o.pitchTable;
    };
    return !fadingStep && !sources.pitchModulated() && steady(sources.osc1) &&
           steady(sources.osc2) && steady(sources.osc3);
}

// quietRun and passGridPoints are inlined: a live host's small calls pay for each call here.
[[gnu::always_inline]] inline std::int32_t PellVoice::quietRun(std::int32_t frames) const {
    // Steps that glide move their pitch at every grid point; a note that has fallen silent ends
    // at the next one.
    if (gliding || glidingStep || ampEnvProcessor.stage() == EnvelopeStage::Idle) {
        return std::min(frames, stepLeft);
    }
    // Until the next choice the grid points change nothing, nor do choices that keep the tables.
    std::int32_t quietPoints =
        choiceStepsLeft == 0 && tablesSettled() ? PellVoices::kLongestRun : choiceStepsLeft;
    // Each envelope changes its stage at the end of the step that reaches the change.
    const std::int32_t reach =
        std::min(filterEnvProcessor.framesToStageChange(), ampEnvProcessor.framesToStageChange());
    constexpr std::int32_t kGrid = PellVoices::kControlGrid;
    std::int32_t run = std::min(frames, stepLeft);
    for (; quietPoints > 0 && run < reach && run < frames && run + kGrid <= PellVoices::kLongestRun;
         --quietPoints) {
        run = std::min(run + kGrid, frames);
    }
    return run;
}

[[gnu::always_inline]] inline void PellVoice::passGridPoints(std::int32_t frames) {
    // Oscillator 3's silent phase moves at each grid point by the frames of the step before it.
    const bool lagging = silentOsc3;
    while (frames >= stepLeft && frames > 0) {
        frames -= stepLeft;
        if (lagging) {
            osc3Lag += stepLeft;
        }
        stepLeft = 0;
        if (frames == 0) {
            return;
        }
        // A quiet grid point within the run: beginStep would only move oscillator 3 and count
        // the steps to the next choice of tables.
        sources.osc3.skip(std::exchange(osc3Lag, 0));
        choiceStepsLeft = std::max(choiceStepsLeft - 1, 0);
        stepLeft = PellVoices::kControlGrid;
    }
    if (lagging) {
        osc3Lag += frames;
    }
    stepLeft -= frames;
}

template <class Lanes> void PellVoice::renderRun(float* left, float* right, std::int32_t frames) {
    BlockControls controls;
    const bool filterEnvBuffered =
        filterEnvProcessor.process(controls.filterEnv, controls.filterEnvConstant, frames);
    const bool ampEnvBuffered =
        ampEnvProcessor.process(controls.ampEnv, controls.ampEnvConstant, frames);
    controls.cutoff = static_cast<float>(cutoffCoef);
    controls.filterModDepth = filterModDepth;
    controls.outputLeft = outputLeft;
    controls.outputRight = outputRight;

    FrameProcedure procedure = FrameProcedure::modulated;
    if (glidingStep) {
        procedure = FrameProcedure::glide;
    } else if (fadingStep) {
        procedure = FrameProcedure::crossfade;
    } else if (sources.osc3ModAmount == 0.0 && sources.noiseModAmount == 0.0 &&
               sources.noiseGain == 0.0) {
        procedure =
            sources.osc3.gain == 0.0 ? FrameProcedure::twoOscillators : FrameProcedure::plain;
    }
    silentOsc3 = procedure == FrameProcedure::twoOscillators;
    if (!silentOsc3) {
        sources.osc3.skip(std::exchange(osc3Lag, 0));
    }
    sources.scalePitchModulation();

    // A host may leave outputs unconnected. With one of the pair missing the loops write the
    // other twice, adding 0 the second time; with both missing the note's time passes unheard.
    if (left == nullptr) {
        left = right;
        controls.outputLeft = 0.0;
    } else if (right == nullptr) {
        right = left;
        controls.outputRight = 0.0;
    }
    if (left == nullptr) {
        return;
    }
    const bool grouped = fourPole && kVectorProcessing && procedure != FrameProcedure::glide;
    withBlockVariant(procedure, filterEnvBuffered, ampEnvBuffered, [&](auto p, auto f, auto a) {
        constexpr FrameProcedure P = decltype(p)::value;
        constexpr bool F = decltype(f)::value;
        constexpr bool A = decltype(a)::value;
        if (!fourPole) {
            renderFrames<P, F, A>(sources, filter.twoPole(), controls, left, right, 0, frames);
            return;
        }
        if constexpr (P != FrameProcedure::glide) {
            if (grouped) {
                renderFourPoleGroups<Lanes, P, F, A>(sources, filter.fourPole(), controls, left,
                                                     right, frames);
                return;
            }
        }
        renderFrames<P, F, A>(sources, filter.fourPole(), controls, left, right, 0, frames);
    });
}

template void PellVoice::renderBlock<PlainLanes>(float** outputs, std::int32_t frames,
                                                 std::int32_t offset);
#ifdef __SSE2__
template void PellVoice::renderBlock<SseLanes>(float** outputs, std::int32_t frames,
                                               std::int32_t offset);
#endif

} // namespace Halvern
