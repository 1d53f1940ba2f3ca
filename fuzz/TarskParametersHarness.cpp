// Parameter indices and values of any kind into Tarsk, through the record and the text requests.
#include "fuzz/ParameterFuzz.h"
#include "fuzz/TarskTables.h"
#include "synth-editor/PellEdit.h"

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    holdTarskTables();
    // A note on each of the first four channels, whose programs the first 148 indices change.
    const std::array<MidiEvent, 4> chord = {midiEvent(0x90, 48, 100), midiEvent(0x91, 55, 90),
                                            midiEvent(0x92, 60, 80), midiEvent(0x93, 67, 127)};
    fuzzParameters<Halvern::PellEdit>(input, chord);
}
