// Pitch, loss, pickup and pluck at note start; release and steal fades; the string loop.
#include "bass/engine/VaStringVoice.h"

#include "bass/engine/BassParameterNumber.h"
#include "bass/dsp/ShapeWaveforms.h"
#include "voicer/Pitch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kBendRangeSemitones = 2.0f;
// Below Damper 0.5 the heavier low-pass takes up more of the loop, so the lines are laid out
// for a pitch up to a third of a semitone higher. The line length also scales the loss, which
// keeps every program's damping as it was voiced; the exact pitch comes from tuneLoop.
constexpr double kDamperLineShortening = (1.0 / 12.0) * (2.0 / 3.0);
constexpr float kHeaviestLoss = 0.9f;
constexpr double kFadeSecondsAtRelease0 = 2.5;
// Keeps the line long enough for a pluck shape with a rising and a falling side, whatever
// sample rate a host reports.
constexpr double kShortestPeriod = 3.0;

} // namespace

VaStringVoice::VaStringVoice(IVaStringPlugin& owner) noexcept : bass(owner) {
    gainLeft = 1.0;
    gainRight = 1.0;
    setPanOptions(true, true, false);
    setVoiceSpread(0.75);
}

void VaStringVoice::startNote(std::int32_t noteKey, double noteVelocity) {
    std::int32_t foldedKey = noteKey;
    while (foldedKey > kHighestKey) {
        foldedKey -= 12;
    }
    Voice::startNote(foldedKey, noteVelocity);
    volumeParameter = bass.programValue(BassParameterNumber::kVolume);
    applyVolumeParameter();

    const float damper = bass.programValue(BassParameterNumber::kDamper);
    // An octave above the note: the loop runs through both lines, so each holds half a period.
    const double lineOctaves = (foldedKey + 12 + kBendRangeSemitones * bend) / 12.0;
    double octaves = lineOctaves;
    const float openness = 1.0f - damper;
    if (openness > 0.5f) {
        octaves += (openness - 0.5f) * kDamperLineShortening;
    }
    const double frequency = pitchHertz(octaves);
    const double sampleRate = bass.currentSampleRate();
    double period = sampleRate / frequency;
    if (!(period >= kShortestPeriod)) {
        period = kShortestPeriod;
    }
    lineLength = period >= kMaxLineLength ? kMaxLineLength : static_cast<std::int32_t>(period) + 1;

    // The loop low-pass's pole is 1 - this term: a larger term filters less on each pass. So a
    // higher Damper value keeps more of the highs, and a shorter line, passed more often each
    // second, is filtered less on each pass, so a string decays over a similar time whatever
    // its pitch.
    const auto loss = static_cast<float>((9600.0 / lineLength) * 0.0125 * (0.8 * damper + 0.1));
    loopCoefficient = 1.0 - std::min(loss, kHeaviestLoss);
    loopState = 0.0;
    lineAIndex = lineLength - 1;
    lineBIndex = 0;

    // Pickup and pick points as fractions of the line: the pickup sits near the bridge end,
    // the pick anywhere up to the middle.
    const double pickupPosition = bass.programValue(BassParameterNumber::kPickUp) / 6.0 + 0.015625;
    pickupOffset = static_cast<std::int32_t>(pickupPosition * lineLength);
    const double pickPosition = bass.programValue(BassParameterNumber::kPick) * 0.5;
    const std::int32_t peak = std::max(static_cast<std::int32_t>(pickPosition * lineLength), 1);
    fillLines(bass.excitationForNoteStart(), peak);
    tuneLoop(2.0 * sampleRate / pitchHertz(lineOctaves));

    onsetRemaining = std::max(static_cast<std::int32_t>(sampleRate * kOnsetSeconds), 1);
    onsetStep = 1.0 / onsetRemaining;
    onsetGain = 0.0;
}

// A triangle with its peak at the pick point, read through the excitation waveform stretched
// over the line. Single precision, as the lines are. Line A holds the wave with its sign
// flipped, which stands for the inversion at each end of the loop: the two cancel around it, so
// the loop itself runs without negations. Line A is stored end first, so that the loop walks
// both lines upwards with one index.
void VaStringVoice::fillLines(const float* excitation, std::int32_t peak) noexcept {
    const std::int32_t n = lineLength;
    const float readStep = static_cast<float>(kExcitationLength) / static_cast<float>(n);
    const auto rise = static_cast<float>(peak);
    const auto fall = static_cast<float>(n - peak - 1);
    float readPosition = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        const auto index = std::min(static_cast<std::int32_t>(readPosition), kExcitationLength - 1);
        const float e = excitation[index];
        readPosition += readStep;
        const float w =
            i < peak ? e * static_cast<float>(i) / rise : e * static_cast<float>(n - i - 1) / fall;
        const float sample = 2.0f * w - 0.1f;
        lineA[n - 1 - i] = -sample;
        lineB[i] = sample;
    }
}

// Makes the loop last period samples at the note's fundamental. Line B delays by N and line A
// by its read distance; the low-pass's phase delay at the fundamental and a first-order allpass
// that delays by 0.5 to 1.5 samples make up the fraction. That range keeps the allpass's pole
// small, so the tuning stage neither rings nor colours the string.
void VaStringVoice::tuneLoop(double period) noexcept {
    constexpr double kShortestTuningDelay = 0.5;
    const double omega = 2.0 * std::numbers::pi / period;
    const double pole = loopCoefficient;
    const double filterDelay =
        std::atan2(pole * std::sin(omega), 1.0 - pole * std::cos(omega)) / omega;
    const double rest = period - lineLength - filterDelay;
    // Clamped only where the line length is: at the line capacity and at absurd rates.
    const double whole =
        std::clamp(std::floor(rest - kShortestTuningDelay), 1.0, static_cast<double>(lineLength));
    lineADelay = static_cast<std::int32_t>(whole);
    const double fraction =
        std::clamp(rest - whole, kShortestTuningDelay, kShortestTuningDelay + 1.0);
    // The allpass coefficient whose phase delay at omega, not at 0 Hz, is the fraction.
    const double coefficient =
        std::sin(omega * (1.0 - fraction) / 2.0) / std::sin(omega * (1.0 + fraction) / 2.0);
    tuningCoefficient = std::clamp(coefficient, -0.5, 0.5);
    tuningState = 0.0;
}

bool VaStringVoice::releaseNote(double) {
    // All-notes-off may release a note that is already fading: restarting the fade at full
    // gain would be heard as a click.
    if (released) {
        return true;
    }
    setReleased(true);
    const float release = bass.programValue(BassParameterNumber::kRelease);
    loopCoefficient = release;
    const double fade = bass.currentSampleRate() * kFadeSecondsAtRelease0 * (1.0 - release);
    const auto fadeFrames =
        static_cast<std::int32_t>(std::clamp(fade, double{kMinimumFade}, 1.0e9));
    // A note released while it still fades in fades out from where it got to.
    releaseGain = onsetRemaining > 0 ? onsetGain : 1.0;
    onsetRemaining = 0;
    releaseStep = 1.0 / fadeFrames;
    return true;
}

bool VaStringVoice::beginSteal() {
    const double gain = released ? releaseGain : onsetRemaining > 0 ? onsetGain : 1.0;
    if (!(gain > 0.0)) {
        return false; // not heard yet: nothing to fade
    }
    // The released stage plays the fade; a note-off fade that is already quicker keeps its pace.
    const double fadeFrames = std::max(bass.currentSampleRate() * kStealFadeSeconds, 1.0);
    releaseStep = std::max(released ? releaseStep : 0.0, gain / fadeFrames);
    releaseGain = gain;
    onsetRemaining = 0;
    setReleased(true);
    return true;
}

void VaStringVoice::setVoiceVolume(double x) {
    Voice::setVoiceVolume(x);
    applyVolumeParameter();
}

void VaStringVoice::setVoicePan(double x) {
    Voice::setVoicePan(x);
    applyVolumeParameter();
}

// The pan law recomputes the gains from channel volume, pan and velocity; the program's
// Volume stays part of them for the whole note.
void VaStringVoice::applyVolumeParameter() noexcept {
    gainLeft *= volumeParameter;
    gainRight *= volumeParameter;
}

void VaStringVoice::render(float**, float** outputs, std::int32_t frames, std::int32_t) {
    if (outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || frames <= 0) {
        return;
    }
    float* const left = outputs[0];
    float* const right = outputs[1];
    if (released) {
        renderLoop<Stage::released>(left, right, frames);
        return;
    }
    const std::int32_t onset = std::min(onsetRemaining, frames);
    if (onset > 0) {
        renderLoop<Stage::onset>(left, right, onset);
        onsetRemaining -= onset;
    }
    if (onset < frames) {
        renderLoop<Stage::held>(left + onset, right + onset, frames - onset);
    }
}

// Runs between wrap points, so the inner loop has no index tests: line B's read/write and
// pickup positions and line A's write position and its read position lineADelay below move up.
template <VaStringVoice::Stage stage>
void VaStringVoice::renderLoop(float* left, float* right, std::int32_t frames) {
    const double pole = loopCoefficient;
    const double pass = 1.0 - pole;
    // Negated, so the allpass can update its state in place.
    const double negatedTuning = -tuningCoefficient;
    // The loop runs in double as its state is kept; the mix into the float outputs is done in
    // float, which changes nothing audible and keeps the frame loop short.
    const auto leftGain = static_cast<float>(gainLeft);
    const auto rightGain = static_cast<float>(gainRight);
    const double fadeStep = stage == Stage::onset ? onsetStep : -releaseStep;
    const std::int32_t n = lineLength;
    float* const a = lineA.data();
    float* const b = lineB.data();
    double filter = loopState;
    double tuned = tuningState;
    double fade = stage == Stage::onset ? onsetGain : releaseGain;
    std::int32_t writeA = lineAIndex;
    std::int32_t indexB = lineBIndex;
    std::int32_t pickup = indexB + pickupOffset;
    if (pickup >= n) {
        pickup -= n;
    }

    bool ended = false;
    std::int32_t done = 0;
    while (done < frames && !ended) {
        std::int32_t readA = writeA - lineADelay;
        if (readA < 0) {
            readA += n;
        }
        std::int32_t run = std::min(frames - done, n - std::max({writeA, readA, indexB, pickup}));
        float* const l = left + done;
        float* const r = right + done;
        for (std::int32_t k = 0; k < run; ++k) {
            const float out = b[pickup + k];
            const double y = b[indexB + k] * pass + filter * pole;
            // The tuning allpass in its one-multiply form; filter still holds the previous y.
            tuned = (tuned - y) * negatedTuning + filter;
            filter = y;
            const float v = a[readA + k];
            a[writeA + k] = static_cast<float>(tuned);
            b[indexB + k] = v;
            if constexpr (stage == Stage::onset) {
                fade += fadeStep;
                const auto faded = static_cast<float>(out * fade);
                l[k] += faded * leftGain;
                r[k] += faded * rightGain;
            } else if constexpr (stage == Stage::released) {
                const auto faded = static_cast<float>(out * fade);
                l[k] += faded * leftGain;
                r[k] += faded * rightGain;
                fade += fadeStep;
                if (fade < 0.0) {
                    ended = true;
                    run = k + 1;
                    break;
                }
            } else {
                l[k] += out * leftGain;
                r[k] += out * rightGain;
            }
        }
        done += run;
        writeA += run;
        if (writeA >= n) {
            writeA -= n;
        }
        indexB += run;
        if (indexB >= n) {
            indexB -= n;
        }
        pickup += run;
        if (pickup >= n) {
            pickup -= n;
        }
    }

    loopState = filter;
    tuningState = tuned;
    if constexpr (stage == Stage::onset) {
        onsetGain = fade;
    } else if constexpr (stage == Stage::released) {
        releaseGain = fade;
    }
    lineAIndex = writeA;
    lineBIndex = indexB;
    if (ended) {
        state = VoiceState::finished;
    }
}
