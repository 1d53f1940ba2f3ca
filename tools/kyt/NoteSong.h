// The song `kyt note` plays: one note or a chord, held for a time, as a song in memory that the
// render path plays like any other.
#pragma once

#include "protocol/host/MidiFile.h"

#include <optional>
#include <string_view>
#include <vector>

namespace kyt {

// A MIDI key 0..127 as a number ("60") or a name: a letter A to G, any number of # or b, and an
// octave from -1 to 9, in which C4 is middle C (key 60) and A4 sounds 440 Hz. Nothing for text
// that is neither, or a key outside the MIDI range.
[[nodiscard]] std::optional<int> keyNamed(std::string_view text);

// keys: 0..127; channel: 0..15; velocity: 1..127; seconds: how long the keys are held.
[[nodiscard]] midifile::Song noteSong(const std::vector<int>& keys, int channel, int velocity,
                                      double seconds);

} // namespace kyt
