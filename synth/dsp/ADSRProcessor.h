// One note's progress through an envelope. All voices of a channel drive the channel's shared
// envelope through their own processors, one after another, each consuming the buffer before
// the next voice renders.
#pragma once

#include "synth/dsp/ADSR.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Halvern {

enum class EnvelopeStage : std::int32_t { Idle = 0, AttackDecay = 1, Sustain = 2, Release = 3 };

class ADSRProcessor {
public:
    // The envelope is not owned.
    explicit ADSRProcessor(ADSR* envelope = nullptr) : envelope_(envelope) {}

    void attachEnvelope(ADSR* envelope) { envelope_ = envelope; }
    ADSR* envelope() const { return envelope_; }
    // Idle is the end of the note.
    EnvelopeStage stage() const { return stage_; }
    // Frames since the start of the curve; the release starts at attackDecayFrames().
    std::int32_t position() const { return position_; }
    // Release setting (0..1) that a quick release renders with.
    void setQuickReleaseSetting(double setting) { quickReleaseSetting_ = setting; }

    // Starts the attack from level 0, whatever the processor was doing.
    void trigger() {
        quick_ = false;
        position_ = 0;
        stage_ = EnvelopeStage::AttackDecay;
        if (envelope_ != nullptr) {
            releaseStartLevel_ = envelope_->sustainSetting();
        }
    }

    // Releases from the level the last block ended on. A quick release of a release already
    // running restarts it from where it is.
    void startRelease(bool quick) {
        quick_ = quick;
        const std::int32_t releasePosition =
            envelope_ != nullptr ? envelope_->attackDecayFrames() : 0;
        if (quick) {
            position_ = releasePosition;
            if (stage_ == EnvelopeStage::Release && envelope_ != nullptr) {
                releaseStartLevel_ = envelope_->currentLevel();
            }
        }
        if (stage_ != EnvelopeStage::Release) {
            stage_ = EnvelopeStage::Release;
            position_ = releasePosition;
        }
    }

    // Whether the level is falling to silence or may drop to it at the next stage change.
    [[nodiscard]] bool mayFallSilent() const {
        return stage_ == EnvelopeStage::Release || stage_ == EnvelopeStage::Idle ||
               envelope_ == nullptr ||
               envelope_->sustainSetting() * envelope_->levelSetting() == 0.0f;
    }

    // Frames from here to where the stage changes: a render that starts before that point keeps
    // the stage to its end, so renders of any lengths that end on the same frames agree.
    [[nodiscard]] std::int32_t framesToStageChange() const {
        constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();
        if (envelope_ == nullptr || envelope_->buffer() == nullptr) {
            return kNever;
        }
        switch (stage_) {
        case EnvelopeStage::AttackDecay:
            return envelope_->attackDecayFrames() - position_;
        case EnvelopeStage::Release:
            return envelope_->totalFrames() - position_;
        case EnvelopeStage::Sustain:
            return envelope_->sustainSetting() * envelope_->levelSetting() == 0.0f ? 0 : kNever;
        case EnvelopeStage::Idle:
            break;
        }
        return kNever;
    }

    // Called once per block of frames (at most the envelope's blockSize()). Answers true when
    // values points at the block's rendered values, level included; otherwise constant holds
    // the value for the whole block (0 when idle or without a buffer).
    [[nodiscard, gnu::always_inline]] bool process(const float*& values, float& constant,
                                                   std::int32_t frames) {
        values = nullptr;
        constant = 0.0f;
        if (envelope_ == nullptr || envelope_->buffer() == nullptr) {
            return false;
        }
        switch (stage_) {
        case EnvelopeStage::AttackDecay:
        case EnvelopeStage::Release:
            render(std::clamp(frames, 0, envelope_->blockSize()));
            values = envelope_->buffer();
            return true;
        case EnvelopeStage::Sustain:
            constant = envelope_->sustainSetting() * envelope_->levelSetting();
            if (constant == 0.0f) {
                stage_ = EnvelopeStage::Idle;
            }
            return false;
        case EnvelopeStage::Idle:
            break;
        }
        return false;
    }

private:
    void render(std::int32_t frames) {
        // A quick release borrows the shared envelope's release time for this render only, so
        // the channel's other voices keep their own.
        const float releaseSetting = envelope_->releaseSetting();
        if (quick_) {
            envelope_->setRelease(static_cast<float>(quickReleaseSetting_));
        }
        releaseStartLevel_ = envelope_->renderSegment(position_, frames, releaseStartLevel_);
        position_ += frames;
        if (stage_ == EnvelopeStage::AttackDecay && position_ >= envelope_->attackDecayFrames()) {
            stage_ = EnvelopeStage::Sustain;
            // The sustain level, not the decay's last frame, wherever the render stopped.
            releaseStartLevel_ = envelope_->sustainSetting();
            // A silent sustain ends the note here, not at whichever call comes next.
            if (envelope_->sustainSetting() * envelope_->levelSetting() == 0.0f) {
                stage_ = EnvelopeStage::Idle;
            }
        } else if (position_ >= envelope_->totalFrames()) {
            stage_ = EnvelopeStage::Idle;
        }
        if (quick_) {
            envelope_->setRelease(releaseSetting);
        }
    }

    // The level the release scales; also takes each rendered block's final level.
    double releaseStartLevel_ = 0.0;
    double quickReleaseSetting_ = 0.2;
    ADSR* envelope_;
    EnvelopeStage stage_ = EnvelopeStage::Idle;
    std::int32_t position_ = 0;
    bool quick_ = false;
};

} // namespace Halvern
