// The bass's voice allocator: the shared framework with string voices, a voice's release
// called once per note-off, and MIDI controllers 100 to 104 playing five bass parameters.
#pragma once

#include "voicer/Voicer.h"

#include <cstdint>

class AudioEffect;

class VaStringVoices : public Voicer {
public:
    // Starts without voices; the effect adds its string voices. effect must outlive this.
    explicit VaStringVoices(AudioEffect& effect);

    void controlChange(std::int32_t channel, std::int32_t number, std::int32_t value,
                       std::int32_t delta) override;

private:
    AudioEffect& bass;
};
