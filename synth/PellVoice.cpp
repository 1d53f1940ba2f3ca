// The voice's note life: start, release, quick fade when stolen, coefficients and the block.
#include "PellVoice.h"

#include "OscillatorTables.h"
#include "Pell.h"
#include "PellVoices.h"

#include <algorithm>
#include <cmath>

namespace Halvern {
namespace {

constexpr double kKeyZeroHertz = 8.1757982601;
constexpr double kLowestPitch = 0.05; // octaves above key 0
// Pitch is held between about 8.46 Hz and about 33488 Hz before the engine's pitch factor is
// applied.
constexpr double kHighestPitch = 12.0;
constexpr double kQuickReleaseSetting = 0.15;

} // namespace

// Both processors start on channel 0's envelopes; startNote moves them to the note's channel.
PellVoice::PellVoice(PellVoices& owner) noexcept
    : ProgramVoice(owner), filterEnvProcessor(&owner.filterEnvelope(0)),
      ampEnvProcessor(&owner.ampEnvelope(0)) {
    // The setting that startRelease(true) uses for a quick fade.
    filterEnvProcessor.setQuickReleaseSetting(kQuickReleaseSetting);
    ampEnvProcessor.setQuickReleaseSetting(kQuickReleaseSetting);
    setPanOptions(true, false, true);
}

// The index is unused, so every voice is built the same way.
std::unique_ptr<ProgramVoice> PellVoice::make(PellVoices& owner, std::int32_t) {
    return std::make_unique<PellVoice>(owner);
}

void PellVoice::startNote(std::int32_t noteKey, double noteVelocity) {
    // The record must be in place before fullUpdate, which reads tune, bend range and amp velocity
    // from it.
    programRecord = &engine.channelRecord(channel);
    Voice::startNote(noteKey, noteVelocity);
    rendered = false;
    stealStarted = false;
    // For example, key 69 gives 5.75 octaves above key 0.
    pitch = noteKey / 12.0;
    phase = 0.0;
    // The envelopes are attached before fullUpdate and before the triggers.
    filterEnvProcessor.attachEnvelope(&engine.filterEnvelope(channel));
    ampEnvProcessor.attachEnvelope(&engine.ampEnvelope(channel));
    fullUpdate(true);
    filterEnvProcessor.trigger();
    ampEnvProcessor.trigger();
    monoLink = programRecord->hasSwitch(ProgramSwitch::monoPoly)
                   ? engine.joinMonoList(channel, *this)
                   : nullptr;
}

bool PellVoice::releaseNote(double) {
    // A voice that is already fading from a steal keeps its quick release. The call always reports
    // success.
    if (!stealStarted) {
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
    // Only the amplifier envelope takes the quick release; the filter envelope releases normally.
    filterEnvProcessor.startRelease(false);
    ampEnvProcessor.startRelease(true);
    return true;
}

void PellVoice::stopVoice() {
    if (monoLink != nullptr) {
        engine.leaveMonoList(channel, monoLink);
        // Cleared so that a second stop does nothing.
        monoLink = nullptr;
    }
}

void PellVoice::setVoiceVolume(double x) {
    Voice::setVoiceVolume(x);
    // The base updates the gains first; the output coefficients then copy them.
    outputCoefficients();
}

void PellVoice::setVoicePan(double x) {
    Voice::setVoicePan(x);
    outputCoefficients();
}

void PellVoice::setVoiceBend(double) {
    // The argument is unused; the pitch is recomputed from the voice's bend member.
    pitchUpdate();
}

void PellVoice::pitchUpdate() {
    const ProgramRecord& record = *programRecord;
    // A tune of 0.5 is neutral, and 0..1 spans ±2 semitones. Bend is scaled by the bend range in
    // octaves.
    const double v = std::clamp(pitch + bend * record.bendRange + (record.tune - 0.5) * 4.0 / 12.0,
                                kLowestPitch, kHighestPitch);
    // For example, key 69 gives 8.1758 × 2^5.75 ≈ 440 Hz, times the engine's pitch factor.
    increment = engine.pitchFactor() * kKeyZeroHertz * std::exp2(v);
}

void PellVoice::fullUpdate(bool) {
    pitchUpdate();
    const double ampVelocity = programRecord->ampVelocity;
    // With ampVelocity 0 the level is always 0.25. With ampVelocity 1 it is velocity × 0.5.
    // Velocity 1 and ampVelocity 0.5 give 0.375.
    level = ((1.0 - ampVelocity) * 0.5 + velocity * ampVelocity) * 0.5;
    outputCoefficients();
}

void PellVoice::outputCoefficients() {
    outputLeft = gainLeft;
    outputRight = gainRight;
}

void PellVoice::render(float**, float** outputs, std::int32_t frames, std::int32_t) {
    engine.plugin().markChannelActive(channel);
    // Once a block has rendered, a steal fades the voice instead of ending it silently.
    rendered = true;
    const float* filterValues = nullptr;
    float filterConstant = 0.0f;
    // Keeps the filter envelope's progress in step with the note.
    static_cast<void>(filterEnvProcessor.process(filterValues, filterConstant, frames));
    const float* ampValues = nullptr;
    float ampConstant = 0.0f;
    // True means per-frame envelope values; otherwise the constant holds for the whole block.
    const bool ampRendered = ampEnvProcessor.process(ampValues, ampConstant, frames);

    float* left = outputs != nullptr ? outputs[2 * outputPair] : nullptr;
    float* right = outputs != nullptr ? outputs[2 * outputPair + 1] : nullptr;
    if (left != nullptr && right != nullptr) {
        const float* sine = sineTable();
        double p = phase;
        for (std::int32_t i = 0; i < frames; ++i) {
            const double a = (ampRendered ? ampValues[i] : ampConstant) * level *
                             sine[static_cast<std::int32_t>(p) & (kWavetableLength - 1)];
            left[i] += static_cast<float>(a * outputLeft);
            right[i] += static_cast<float>(a * outputRight);
            p += increment;
            if (p >= kWavetableLength) {
                // For example, 4100.5 becomes 4.5.
                p = std::fmod(p, kWavetableLength);
            }
        }
        phase = p;
    }
    // Checked after rendering, so the block in which the envelope goes idle is still heard.
    if (ampEnvProcessor.stage() == EnvelopeStage::Idle) {
        state = VoiceState::finished;
        stolen = false;
    }
}

} // namespace Halvern
