// Parameter indices and values of any kind into Ostrel, through the record and the text requests.
#include "bass-editor/VaStringEdit.h"
#include "fuzz/ParameterFuzz.h"

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    const std::array<MidiEvent, 2> chord = {midiEvent(0x90, 28, 100), midiEvent(0x90, 40, 64)};
    fuzzParameters<VaStringEdit>(input, chord);
}
