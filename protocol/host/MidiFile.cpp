// Standard MIDI File reader (types 0 and 1): channel events merged across tracks, and tempo.
#include "protocol/host/MidiFile.h"
#include "protocol/host/TempoMap.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace midifile {
namespace {

// The parse helpers throw this, and readMidi catches it, so no helper has to pass errors back by
// hand.
struct Failure {
    ReadError error;
};

[[noreturn]] void fail(ErrorKind kind, std::size_t offset, std::string detail) {
    throw Failure{{kind, offset, std::move(detail)}};
}

// Only the low byte is shown, so 0x1F3 prints as "0xF3".
std::string hexByte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

// Reads big-endian numbers and variable-length quantities inside [position, end).
class Cursor {
public:
    // Every read is bounded by end rather than by the span's size, so a cursor over one chunk
    // cannot read into the next.
    Cursor(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes), position_(begin), end_(end) {}

    std::size_t position() const { return position_; }
    // This never goes negative: byte checks atEnd, and skip refuses counts larger than what
    // remains.
    std::size_t remaining() const { return end_ - position_; }
    bool atEnd() const { return position_ >= end_; }

    std::uint8_t byte(const char* what) {
        if (atEnd())
            fail(ErrorKind::Truncated, position_, std::string("data ends inside ") + what);
        return bytes_[position_++];
    }

    // For example, count 4 over 00 00 01 E0 gives 480.
    std::uint32_t bigEndian(int count, const char* what) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | byte(what);
        return value;
    }

    // At most four bytes, as the file format allows (values up to 0x0FFFFFFF).
    std::uint32_t variableLength(const char* what) {
        const std::size_t start = position_;
        std::uint32_t value = 0;
        // Each byte adds seven bits, and a clear top bit ends the number. For example, 81 00 gives
        // (1 << 7) | 0 = 128.
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte(what);
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return value;
        }
        // Four bytes all with the top bit set; the error points at the first of them.
        fail(ErrorKind::BadEvent, start, std::string(what) + " is longer than four bytes");
    }

    void skip(std::uint32_t count, const char* what) {
        // The count is compared with what remains instead of adding it to position, so no sum can
        // overflow.
        if (count > remaining())
            fail(ErrorKind::LengthPastEnd, position_,
                 std::string(what) + " of " + std::to_string(count) + " bytes runs past the end (" +
                     std::to_string(remaining()) + " bytes left)");
        position_ += count;
    }

    // The returned span points into the caller's bytes and is valid only while they live.
    std::span<const std::uint8_t> take(std::uint32_t count, const char* what) {
        const std::size_t start = position_;
        skip(count, what);
        return bytes_.subspan(start, count);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_;
    std::size_t end_;
};

// Program change (0xC0) and channel pressure (0xD0) carry one data byte; the other channel kinds
// carry two.
int channelMessageSize(std::uint8_t status) {
    const std::uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
}

std::uint8_t dataByte(Cursor& cursor) {
    const std::size_t at = cursor.position();
    const std::uint8_t value = cursor.byte("a channel message");
    if (value & 0x80)
        fail(ErrorKind::BadEvent, at,
             "status byte " + hexByte(value) + " where a data byte belongs");
    return value;
}

// Returns the tick at which the track ends.
std::uint64_t readTrack(Cursor cursor, std::uint16_t track, bool smpteTiming, Song& song) {
    std::uint64_t tick = 0;
    std::uint8_t runningStatus = 0;
    while (!cursor.atEnd()) {
        // Deltas add up to an absolute tick; 64 bits hold many maximal four-byte deltas without
        // wrapping.
        tick += cursor.variableLength("a delta time");
        const std::size_t statusAt = cursor.position();
        std::uint8_t status = cursor.byte("an event");

        if (status < 0xF0) {
            ChannelEvent event;
            event.tick = tick;
            event.track = track;
            // Under running status the byte just read is the first data byte, and the status is
            // the last one seen.
            if (status < 0x80) {
                if (runningStatus == 0)
                    fail(ErrorKind::BadEvent, statusAt,
                         "data byte " + hexByte(status) + " with no running status");
                event.bytes[1] = status;
                status = runningStatus;
            } else {
                // Only channel status bytes set running status.
                runningStatus = status;
                event.bytes[1] = dataByte(cursor);
            }
            event.bytes[0] = status;
            event.size = static_cast<std::uint8_t>(channelMessageSize(status));
            if (event.size == 3)
                event.bytes[2] = dataByte(cursor);
            song.events.push_back(event);
            continue;
        }

        // Running status is kept across meta and sysex events: files in the field rely on it.
        if (status == 0xFF) {
            const std::uint8_t type = cursor.byte("a meta event");
            const std::uint32_t length = cursor.variableLength("a meta event length");
            const std::size_t dataAt = cursor.position();
            const std::span<const std::uint8_t> data = cursor.take(length, "a meta event");
            // End of track ends the track here; any bytes after it in the chunk are ignored.
            if (type == 0x2F)
                return tick;
            // SMPTE files keep the single tempo that readDivision set, so their tempo events are
            // skipped after the length check above.
            if (type == 0x51 && !smpteTiming) {
                if (length != 3)
                    fail(ErrorKind::BadTempo, dataAt,
                         "tempo event of " + std::to_string(length) + " bytes, expected 3");
                // For example, 07 A1 20 gives 500000 microseconds per quarter, which is 120 beats
                // per minute.
                const std::uint32_t tempo = (data[0] << 16) | (data[1] << 8) | data[2];
                if (tempo == 0)
                    fail(ErrorKind::BadTempo, dataAt, "tempo of 0 microseconds per quarter note");
                song.tempos.push_back({tick, tempo});
            }
        } else if (status == 0xF0 || status == 0xF7) {
            cursor.skip(cursor.variableLength("a sysex length"), "a sysex event");
        } else {
            fail(ErrorKind::BadEvent, statusAt,
                 "status byte " + hexByte(status) + " cannot appear in a MIDI file");
        }
    }
    return tick; // no end-of-track event: the track ends with its last event
}

void readDivision(std::uint16_t division, std::size_t at, Song& song) {
    if ((division & 0x8000) == 0) {
        if (division == 0)
            fail(ErrorKind::BadDivision, at, "0 ticks per quarter note");
        song.ticksPerQuarter = division;
        return;
    }
    // The high byte holds the frame rate as a negative two's-complement number; 0xE7 is -25,
    // giving 25.
    const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xFF;
    if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 &&
        framesPerSecond != 30)
        fail(ErrorKind::BadDivision, at,
             "unknown SMPTE rate of " + std::to_string(framesPerSecond) + " frames per second");
    if (ticksPerFrame == 0)
        fail(ErrorKind::BadDivision, at, "0 ticks per SMPTE frame");
    // 29 stands for 29.97 frames per second: 30 frames every 1.001 seconds.
    song.smpteTiming = true;
    // For example, 25 frames per second at 40 ticks per frame gives 1000 ticks per "quarter" of
    // one second, so one tick is one millisecond. At 29, there are 30 × ticksPerFrame ticks per
    // 1.001 seconds.
    song.ticksPerQuarter =
        static_cast<std::uint32_t>((framesPerSecond == 29 ? 30 : framesPerSecond) * ticksPerFrame);
    song.tempos.push_back({0, framesPerSecond == 29 ? 1001000u : 1000000u});
}

Song parse(std::span<const std::uint8_t> bytes) {
    Cursor file(bytes, 0, bytes.size());
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0)
        fail(ErrorKind::NotMidi, 0, "no MThd header");
    file.skip(4, "the header");
    const std::uint32_t headerLength = file.bigEndian(4, "the header");
    // Six bytes are needed for format, track count and division; any longer header is skipped as a
    // whole.
    if (headerLength < 6)
        fail(ErrorKind::NotMidi, 4, "header of " + std::to_string(headerLength) + " bytes");
    const std::size_t headerAt = file.position();
    file.skip(headerLength, "the header chunk");
    // The header fields are read through a cursor bounded to the header chunk.
    Cursor header(bytes, headerAt, file.position());

    Song song;
    song.format = static_cast<int>(header.bigEndian(2, "the header"));
    // The format field starts at byte 8 and the division field at byte 12 (four for "MThd", four
    // for the length, then two for each field).
    if (song.format == 2)
        fail(ErrorKind::UnsupportedFormat, 8, "type 2 (independent patterns) is not supported");
    if (song.format > 2)
        fail(ErrorKind::UnsupportedFormat, 8, "unknown type " + std::to_string(song.format));
    song.trackCount = static_cast<int>(header.bigEndian(2, "the header"));
    readDivision(static_cast<std::uint16_t>(header.bigEndian(2, "the header")), 12, song);

    int found = 0;
    // A track count of 0 gives a song with no events. Chunks that are not tracks do not count
    // toward it.
    while (found < song.trackCount) {
        if (file.remaining() < 8)
            fail(ErrorKind::Truncated, file.position(),
                 "file ends after " + std::to_string(found) + " of " +
                     std::to_string(song.trackCount) + " tracks");
        const std::size_t chunkAt = file.position();
        // Reading four bytes here stays within the file, because eight bytes were just found to
        // remain.
        const bool isTrack = std::memcmp(bytes.data() + chunkAt, "MTrk", 4) == 0;
        file.skip(4, "a chunk");
        const std::uint32_t length = file.bigEndian(4, "a chunk length");
        const std::size_t dataAt = file.position();
        file.skip(length, isTrack ? "track chunk" : "chunk");
        if (!isTrack)
            continue; // chunks of unknown type are skipped, as the format asks
        // Each track gets a cursor limited to its chunk. Its number is the count of track chunks
        // read before it, so skipped chunks leave no gaps.
        const std::uint64_t end =
            readTrack(Cursor(bytes, dataAt, dataAt + length), static_cast<std::uint16_t>(found),
                      song.smpteTiming, song);
        song.endTick = std::max(song.endTick, end);
        ++found;
    }

    // Tracks were appended in file order, so a stable sort keeps that order at equal ticks.
    const auto byTick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
    std::stable_sort(song.events.begin(), song.events.end(), byTick);
    std::stable_sort(song.tempos.begin(), song.tempos.end(), byTick);
    // When no tempo starts at tick 0, 500000 microseconds (120 beats per minute) is put first, so
    // a tempo always exists from the start.
    if (song.tempos.empty() || song.tempos.front().tick != 0)
        song.tempos.insert(song.tempos.begin(), TempoChange{0, 500000});

    // The length check uses the sorted tempos, so it runs only after both sorts.
    const double seconds = TempoMap(song).secondsAt(song.endTick);
    if (seconds > kMaxSongSeconds)
        fail(ErrorKind::TooLong, 0,
             "the song lasts " + std::to_string(static_cast<long long>(seconds / 3600)) + " hours");
    return song;
}

const char* kindText(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::CannotRead:
        return "cannot read";
    case ErrorKind::NotMidi:
        return "not a Standard MIDI File";
    case ErrorKind::UnsupportedFormat:
        return "unsupported MIDI file";
    case ErrorKind::BadDivision:
        return "bad time division";
    case ErrorKind::Truncated:
        return "truncated MIDI file";
    case ErrorKind::LengthPastEnd:
        return "length past the end";
    case ErrorKind::BadEvent:
        return "bad MIDI event";
    case ErrorKind::BadTempo:
        return "bad tempo";
    case ErrorKind::TooLong:
        return "song too long";
    }
    // Reached only for values outside the named kinds.
    return "error";
}

} // namespace

std::string ReadError::message() const {
    std::string text = kindText(kind);
    // Read failures and overlong songs carry no byte position, so none is shown. A truncated file
    // might read "truncated MIDI file at byte 20: data ends inside a delta time".
    if (kind != ErrorKind::CannotRead && kind != ErrorKind::TooLong)
        text += " at byte " + std::to_string(offset);
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

ReadResult readMidi(std::span<const std::uint8_t> bytes) {
    try {
        return {parse(bytes), {}};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.error};
    }
}

ReadResult loadMidiFile(const std::string& path) {
    const auto cannotRead = [](std::string detail) {
        return ReadResult{std::nullopt, {ErrorKind::CannotRead, 0, std::move(detail)}};
    };
    // O_CLOEXEC keeps the descriptor from leaking into a child started by exec.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return cannotRead(std::strerror(errno));
    struct stat status {};
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (::fstat(fd, &status) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        problem = "not a regular file";
    } else if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes) {
        problem = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    } else {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            // A read interrupted by a signal is retried.
            if (n < 0 && errno == EINTR)
                continue;
            // A read of 0 before every byte has arrived means the file got shorter after fstat.
            if (n <= 0) {
                problem = n < 0 ? std::strerror(errno) : "file shrank while reading";
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    // The descriptor is closed on every path, including failures.
    if (!problem.empty())
        return cannotRead(problem);
    return readMidi(bytes);
}

} // namespace midifile
