// Exact tick-to-time conversion over a song's tempo changes.
#pragma once

#include "protocol/host/MidiFile.h"

#include <cstdint>
#include <vector>

namespace midifile {

class TempoMap {
public:
    explicit TempoMap(const Song& song);

    // The sample frame at which a tick sounds: floor(seconds × sampleRate), computed exactly in
    // integers so that every run and every block size puts an event on the same frame.
    [[nodiscard]] std::uint64_t frameAt(std::uint64_t tick, std::uint32_t sampleRate) const;

    [[nodiscard]] double secondsAt(std::uint64_t tick) const;

private:
    // Time is counted in units of 1/ticksPerQuarter microseconds, so every tempo segment adds
    // ticks × tempo units exactly.
    __extension__ using Units = unsigned __int128;

    struct Segment {
        std::uint64_t tick;
        Units units;
        std::uint32_t microsecondsPerQuarter;
    };

    [[nodiscard]] Units unitsAt(std::uint64_t tick) const;

    std::vector<Segment> segments_;
    std::uint32_t ticksPerQuarter_;
};

} // namespace midifile
