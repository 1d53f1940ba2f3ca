// The filter and amplifier envelope of each MIDI channel: every voice of a channel renders
// through the same two.
#pragma once

#include "synth/dsp/PellADSR.h"
#include "voicer/Voicer.h"

#include <array>

namespace Halvern {

struct ChannelEnvelopes {
    // The amplifier envelope's level stays 2.0; the filter envelope's follows the filter amount.
    ChannelEnvelopes() {
        for (PellADSR& envelope : amp) {
            envelope.setLevel(kAmpLevel);
        }
    }
    ChannelEnvelopes(const ChannelEnvelopes&) = delete;
    ChannelEnvelopes& operator=(const ChannelEnvelopes&) = delete;

    static constexpr float kAmpLevel = 2.0f;

    std::array<PellADSR, kMidiChannels> filter;
    std::array<PellADSR, kMidiChannels> amp;
};

} // namespace Halvern
