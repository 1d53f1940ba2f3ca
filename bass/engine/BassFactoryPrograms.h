// The sixteen programs every new bass starts with: names, and values in parameter order
// (Damper, PickUp, Pick, Release, Shape, Volume).
#pragma once

#include "bass/engine/BassProgram.h"

#include <array>
#include <cstdint>

// This count sizes both arrays below. An extra entry fails to compile, but a missing name is left
// null and a missing row is left all zero.
inline constexpr std::int32_t kBassProgramCount = 16;

// The name at each index belongs to the value row at the same index.
inline constexpr std::array<const char*, kBassProgramCount> kFactoryProgramNames = {
    "Bassic Bass", "Sustain Bass", "Round Bass",   "Fretless",     "Synthi Bass", "Clavinet",
    "DX Bass",     "Hollow Bass",  "Sequenz Bass", "Warm Bass",    "Slap Frets",  "Buzz Bass",
    "Add Chorus",  "Synth Bass 2", "Dark Click",   "Synth Bass 3",
};

using FactoryValues = std::array<float, BassParameterNumber::kCount>;

// Each value is normalised 0..1 and shows as its parameter's value text. The first row equals
// every parameter's default, and all rows share Release 0.98 and Volume 0.8. For example, Damper
// 0.1 reads as "90" loss.
inline constexpr std::array<FactoryValues, kBassProgramCount> kFactoryProgramValues = {{
    {0.1f, 0.75f, 0.3333f, 0.98f, 0.0f, 0.8f},
    {0.602273f, 0.913043f, 0.539535f, 0.98f, 0.0f, 0.8f},
    {0.352273f, 0.956522f, 1.0f, 0.98f, 0.0f, 0.8f},
    {1.0f, 0.0f, 1.0f, 0.98f, 0.0f, 0.8f},
    {0.113636f, 0.289855f, 0.0f, 0.98f, 0.0f, 0.8f},
    {0.625f, 0.304348f, 0.0f, 0.98f, 1.0f, 0.8f},
    {0.636364f, 0.521739f, 0.404651f, 0.98f, 0.798288f, 0.8f},
    {0.715909f, 0.391304f, 0.348837f, 0.98f, 0.244281f, 0.8f},
    {0.136364f, 0.0f, 1.0f, 0.98f, 0.228516f, 0.8f},
    {0.806818f, 0.0f, 0.404651f, 0.98f, 0.160605f, 0.8f},
    {0.238636f, 0.0f, 0.0f, 0.98f, 1.0f, 0.8f},
    {1.0f, 0.550725f, 0.209302f, 0.98f, 0.419047f, 0.8f},
    {0.670455f, 0.0f, 0.451163f, 0.98f, 0.833333f, 0.8f},
    {1.0f, 0.304348f, 1.0f, 0.98f, 0.387485f, 0.8f},
    {0.886364f, 0.188406f, 0.386046f, 0.98f, 0.118538f, 0.8f},
    {0.147727f, 1.0f, 0.0f, 0.98f, 0.67823f, 0.8f},
}};
