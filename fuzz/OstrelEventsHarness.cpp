// Event lists of any content into Ostrel.
#include "EventListFuzz.h"

#include <VaStringEdit.h>

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    fuzzEventLists<VaStringEdit>(input);
}
