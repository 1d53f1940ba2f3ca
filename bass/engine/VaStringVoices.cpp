// Controllers 100 to 104 write the bass's parameters.
#include "bass/engine/VaStringVoices.h"

#include "bass/engine/BassParameterNumber.h"
#include "voicer/MidiController.h"

VaStringVoices::VaStringVoices(IVaStringPlugin& plugin, const EffectRecord& record)
    : Voicer(record, 0, SeenNoteOffRelease::once), bass(plugin) {}

void VaStringVoices::controlChange(std::int32_t channel, std::int32_t number, std::int32_t value,
                                   std::int32_t delta) {
    const float v = static_cast<float>(value & 0x7F) / 127.0f;
    switch (number) {
    case MidiController::kBassPick:
        bass.writeParameter(BassParameterNumber::kPick, v);
        break;
    case MidiController::kBassPickUp:
        bass.writeParameter(BassParameterNumber::kPickUp, v);
        break;
    case MidiController::kBassDamper:
        bass.writeParameter(BassParameterNumber::kDamper, v);
        break;
    case MidiController::kBassRelease:
        bass.writeParameter(BassParameterNumber::kRelease, v);
        break;
    case MidiController::kBassShape:
        bass.writeParameter(BassParameterNumber::kShape, v);
        break;
    default:
        Voicer::controlChange(channel, number, value, delta);
        break;
    }
}
