// The controllers of the bass's parameter table write those parameters.
#include "bass/engine/VaStringVoices.h"

#include "bass/engine/BassParameters.h"

// Keeps the plug-in so that controller messages can write its parameters.
VaStringVoices::VaStringVoices(IVaStringPlugin& plugin, const EffectRecord& record)
    : Voicer(record, 0, SeenNoteOffRelease::once), bass(plugin) {}

void VaStringVoices::controlChange(std::int32_t channel, std::int32_t number, std::int32_t value,
                                   std::int32_t delta) {
    // Controllers with no row in the parameter table go to the base voicer's handling.
    const std::int32_t parameter = bassParameterForController(number);
    if (parameter < 0) {
        Voicer::controlChange(channel, number, value, delta);
        return;
    }
    // The value is masked to seven bits, so 127 writes 1.0 and 64 writes about 0.504.
    bass.writeParameter(parameter, static_cast<float>(value & 0x7F) / 127.0f);
}
