// "-" in place of an input file: the whole of standard input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kyt {

// what names the contents for messages ("a MIDI file"). Throws KytError when standard input is
// a terminal, cannot be read, or holds more than limit bytes.
[[nodiscard]] std::vector<std::uint8_t> readStandardInput(const char* what, std::size_t limit);

} // namespace kyt
