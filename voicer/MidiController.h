// The MIDI controller numbers the instruments answer to, in one place for the allocator and both
// engines.
#pragma once

#include <cstdint>

namespace MidiController {
inline constexpr std::int32_t kModulation = 1;
inline constexpr std::int32_t kVolume = 7;
inline constexpr std::int32_t kPan = 10;
inline constexpr std::int32_t kSustain = 64;
inline constexpr std::int32_t kResetAll = 121;
inline constexpr std::int32_t kAllNotesOff = 123;

// The bass plays five of its parameters from these.
inline constexpr std::int32_t kBassPick = 100;
inline constexpr std::int32_t kBassPickUp = 101;
inline constexpr std::int32_t kBassDamper = 102;
inline constexpr std::int32_t kBassRelease = 103;
inline constexpr std::int32_t kBassShape = 104;

// A switch controller (a pedal, a program switch) is on from this value up.
inline constexpr std::int32_t kSwitchOnValue = 64;
} // namespace MidiController
