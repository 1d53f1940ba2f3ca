// Event lists of any content into Tarsk.
#include "EventListFuzz.h"
#include "TarskTables.h"

#include <PellEdit.h>

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    holdTarskTables();
    fuzzEventLists<Halvern::PellEdit>(input);
}
