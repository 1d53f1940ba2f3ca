// Exact tick-to-time conversion over a song's tempo changes.
#include "protocol/host/TempoMap.h"

#include <algorithm>

namespace midifile {

TempoMap::TempoMap(const Song& song)
    : ticksPerQuarter_(std::max<std::uint32_t>(1, song.ticksPerQuarter)) {
    Units units = 0;
    std::uint64_t tick = 0;
    std::uint32_t tempo = 500000;
    // 500000 microseconds per quarter holds until the first change; the tick-0 segment means
    // unitsAt always finds one at or before any tick.
    segments_.push_back({0, 0, tempo});
    for (const TempoChange& change : song.tempos) {
        units += Units(change.tick - tick) * tempo;
        tick = change.tick;
        tempo = change.microsecondsPerQuarter;
        if (segments_.back().tick == tick)
            segments_.back() = {tick, units, tempo};
        else
            segments_.push_back({tick, units, tempo});
    }
}

TempoMap::Units TempoMap::unitsAt(std::uint64_t tick) const {
    auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                  [](std::uint64_t t, const Segment& s) { return t < s.tick; });
    const Segment& segment = *(after - 1);
    return segment.units + Units(tick - segment.tick) * segment.microsecondsPerQuarter;
}

std::uint64_t TempoMap::frameAt(std::uint64_t tick, std::uint32_t sampleRate) const {
    const Units perSecond = Units(ticksPerQuarter_) * 1000000u;
    // Multiplying before dividing keeps the floor exact: at 480 ticks per quarter and the default
    // tempo, tick 960 is 480,000,000 units, the same as perSecond, so at 48000 Hz it lands on
    // frame 48000.
    return static_cast<std::uint64_t>(unitsAt(tick) * sampleRate / perSecond);
}

double TempoMap::secondsAt(std::uint64_t tick) const {
    return static_cast<double>(unitsAt(tick)) / (double(ticksPerQuarter_) * 1e6);
}

} // namespace midifile
