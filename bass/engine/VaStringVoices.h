// The bass's voice allocator: the shared framework with string voices, a voice's release
// called once per note-off, and the MIDI controllers of the parameter table playing their
// parameters.
#pragma once

#include "bass/engine/IVaStringPlugin.h"
#include "protocol/KytProtocol.h"
#include "voicer/Voicer.h"

#include <cstdint>

class VaStringVoices : public Voicer {
public:
    // Starts without voices; the plug-in adds its string voices. The plug-in and its record
    // outlive this; the record's counts say how many buffers a render call carries.
    VaStringVoices(IVaStringPlugin& plugin, const EffectRecord& record);

    void controlChange(std::int32_t channel, std::int32_t number, std::int32_t value,
                       std::int32_t delta) override;

private:
    IVaStringPlugin& bass;
};
