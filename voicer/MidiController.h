// The MIDI controller numbers the allocator and both engines share; an instrument's own
// controllers live in its parameter table.
#pragma once

#include <cstdint>

namespace MidiController {
inline constexpr std::int32_t kModulation = 1;
inline constexpr std::int32_t kVolume = 7;
inline constexpr std::int32_t kPan = 10;
inline constexpr std::int32_t kSustain = 64;
inline constexpr std::int32_t kResetAll = 121;
inline constexpr std::int32_t kAllNotesOff = 123;

// A switch controller (a pedal, a program switch) is on from this value up.
inline constexpr std::int32_t kSwitchOnValue = 64;
} // namespace MidiController
