// Event lists of any content into Tarsk.
#include "fuzz/EventListFuzz.h"
#include "fuzz/TarskTables.h"
#include "synth-editor/PellEdit.h"

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    holdTarskTables();
    fuzzEventLists<Halvern::PellEdit>(input);
}
