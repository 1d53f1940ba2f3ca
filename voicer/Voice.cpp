// Base behaviour of a voice: the pan law and plain field setters.
#include "voicer/Voice.h"

namespace {

// A spread that is zero up to rounding leaves a note exactly where the channel pans it.
constexpr double kMinimumSpread = 0.00001;

} // namespace

void Voice::render(float**, float**, std::int32_t, std::int32_t) {}

void Voice::attachVoicer(Voicer* owner) {
    voicer = owner;
}

void Voice::startNote(std::int32_t, double) {
    if (!panLawOn) {
        return;
    }
    if (spreadOn) {
        panOffset = panNoise.nextNoise();
    }
    applyPanLaw();
}

bool Voice::releaseNote(double) {
    return false;
}

bool Voice::beginSteal() {
    return false;
}

void Voice::stopVoice() {}

void Voice::setVoiceVolume(double x) {
    volume = x;
    if (panLawOn) {
        applyPanLaw();
    }
}

void Voice::setVoicePan(double x) {
    pan = x;
    if (panLawOn) {
        applyPanLaw();
    }
}

void Voice::setVoiceBend(double) {}

void Voice::setVoiceModulation(double) {}

void Voice::voiceController(std::int32_t, std::int32_t) {}

void Voice::setVoicePressure(double) {}

void Voice::setVoiceSpread(double x) {
    spread = x;
    if (panLawOn && spreadOn) {
        applyPanLaw();
    }
}

void Voice::setReleased(bool on) {
    released = on;
}

void Voice::setSustained(bool on) {
    sustained = on;
}

void Voice::setStartOffset(std::int32_t frames) {
    startOffset = frames;
}

void Voice::setNoteOffOffset(std::int32_t frames) {
    noteOffOffset = frames;
}

void Voice::setPanOptions(bool lawOn, bool withVelocity, bool withSpread) noexcept {
    panLawOn = lawOn;
    velocityInPan = withVelocity;
    spreadOn = withSpread;
}

// The random offset moves the note by at most the distance to the nearer edge, so a spread
// note never leaves the stereo field.
void Voice::applyPanLaw() noexcept {
    double p = pan;
    if (spreadOn && spread >= kMinimumSpread) {
        p += spread * (p <= 0.5 ? p : 1.0 - p) * panOffset;
    }
    double right = p;
    double left = 1.0 - p;
    if (velocityInPan) {
        left *= velocity;
        right *= velocity;
    }
    gainLeft = left * volume;
    gainRight = right * volume;
}
