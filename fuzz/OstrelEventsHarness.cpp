// Event lists of any content into Ostrel.
#include "bass-editor/VaStringEdit.h"
#include "fuzz/EventListFuzz.h"

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    fuzzEventLists<VaStringEdit>(input);
}
