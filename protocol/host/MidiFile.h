// Standard MIDI File reader (types 0 and 1): channel events merged across tracks, and tempo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace midifile {

enum class ErrorKind {
    CannotRead,        // the file could not be opened or read
    NotMidi,           // no "MThd" header chunk
    UnsupportedFormat, // type 2, or a type this reader does not know
    BadDivision,       // zero ticks per quarter note or an unknown frame rate
    Truncated,         // the data ends inside a chunk, an event or a number
    LengthPastEnd,     // a chunk or event length points beyond the end of its container
    BadEvent,          // a status or data byte that cannot stand where it is
    BadTempo,          // a tempo event of the wrong length or of zero speed
    TooLong,           // the song lasts longer than kMaxSongSeconds
};

struct ReadError {
    ErrorKind kind = ErrorKind::CannotRead;
    std::size_t offset = 0; // byte offset in the file where the fault was found
    std::string detail;

    // One line, naming the fault and where it is.
    [[nodiscard]] std::string message() const;
};

// A channel voice message (status 0x80..0xEF) at its absolute tick.
struct ChannelEvent {
    std::uint64_t tick = 0;
    std::uint8_t bytes[3] = {};
    std::uint8_t size = 0; // 2 or 3
    std::uint16_t track = 0;
};

struct TempoChange {
    std::uint64_t tick = 0;
    std::uint32_t microsecondsPerQuarter = 500000;
};

struct Song {
    int format = 0;
    int trackCount = 0;
    // Ticks per quarter note. SMPTE files are expressed the same way: ticks per second (times
    // 1001/1000 for 29.97 frames per second) over one fixed tempo of a second per "quarter".
    std::uint32_t ticksPerQuarter = 480;
    bool smpteTiming = false;
    std::vector<ChannelEvent> events; // in time order; events at one tick keep file order
    std::vector<TempoChange> tempos;  // in time order, the first at tick 0
    std::uint64_t endTick = 0;        // the latest end of track
};

// Songs longer than this are refused: a corrupt delta time would otherwise mean days of audio.
constexpr double kMaxSongSeconds = 24.0 * 3600.0;

struct ReadResult {
    std::optional<Song> song;
    ReadError error; // meaningful when song is empty

    explicit operator bool() const { return song.has_value(); }
};

// Reads a whole file held in memory. Never reads outside bytes, whatever they hold.
[[nodiscard]] ReadResult readMidi(std::span<const std::uint8_t> bytes);

// Reads the file at path (at most kMaxFileBytes).
[[nodiscard]] ReadResult loadMidiFile(const std::string& path);

constexpr std::size_t kMaxFileBytes = 64u << 20;

} // namespace midifile
