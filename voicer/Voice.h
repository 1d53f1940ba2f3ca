// The base of a sounding note: its copy of the channel's state and a small stereo pan law.
#pragma once

#include "voicer/NoiseReader.h"

#include <cstdint>

class Voicer;

enum class VoiceState : std::int32_t {
    free = 0,     // in the free list
    active = 1,   // in the active list, sounding
    finished = 2, // still in the active list; the next allocation walk or render pass frees it
};

// Subclasses make the sound; the allocator (Voicer) fills the public fields at note start and
// keeps them current. A subclass ends its note by setting state to VoiceState::finished.
class Voice {
public:
    Voice() noexcept = default;
    virtual ~Voice() = default;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Adds frames of sound into outputs, which the allocator has already advanced to the
    // voice's first frame; offset says by how much (0..block length).
    virtual void render(float** inputs, float** outputs, std::int32_t frames, std::int32_t offset);
    virtual void attachVoicer(Voicer* owner);
    // velocity 0..1. Draws the random pan offset and applies the pan law when they are on.
    virtual void startNote(std::int32_t noteKey, double noteVelocity);
    // May come more than once for the same note. false: the allocator frees the voice now.
    [[nodiscard]] virtual bool releaseNote(double x);
    // false: the allocator frees the voice now; true: it fades and ends itself.
    [[nodiscard]] virtual bool beginSteal();
    // The note is cut: let go of anything held outside the voice.
    virtual void stopVoice();
    virtual void setVoiceVolume(double x);     // 0..1
    virtual void setVoicePan(double x);        // 0 left .. 1 right
    virtual void setVoiceBend(double x);       // -1..+1
    virtual void setVoiceModulation(double x); // 0..1
    virtual void voiceController(std::int32_t number, std::int32_t value);
    virtual void setVoicePressure(double x); // 0..1
    virtual void setVoiceSpread(double x);   // 0..1
    virtual void setReleased(bool on);
    virtual void setSustained(bool on);
    virtual void setStartOffset(std::int32_t frames);
    virtual void setNoteOffOffset(std::int32_t frames);

    void setPanOptions(bool lawOn, bool withVelocity, bool withSpread) noexcept;

    double volume = 0.0;
    double pan = 0.0;
    double velocity = 0.0;
    double bend = 0.0;
    double modulation = 0.0;
    double gainLeft = 0.5;
    double gainRight = 0.5;
    double spread = 0.0;
    double panOffset = 0.0;       // -1..1, drawn at note start
    double releaseVelocity = 0.0; // 0..1
    double detune = 0.0;          // semitones
    NoiseReader panNoise;
    Voicer* voicer = nullptr;
    std::int32_t key = 0;
    std::int32_t program = 0;
    std::int32_t channel = 0;
    std::int32_t startOffset = 0;   // frames into the coming block
    std::int32_t noteOffOffset = 0; // frames into the coming block; 0 = none pending
    std::int32_t outputPair = 0;
    std::int32_t velocity127 = 0;
    std::int32_t startTime = 0; // the allocator's frame clock at note start
    VoiceState state = VoiceState::free;
    bool released = false;
    bool stolen = false;
    bool panLawOn = false;
    bool velocityInPan = false;
    bool spreadOn = false;
    bool sustained = false;
    bool noteOffSeen = false;

private:
    friend class VoiceList;

    void applyPanLaw() noexcept;

    // Links of the free list or the active list, owned by the allocator.
    Voice* next = nullptr;
    Voice* prev = nullptr;
};
