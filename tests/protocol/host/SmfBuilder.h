// Builds Standard MIDI File bytes for tests: tracks of delta-timed events, chunks, headers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace smf {

using Bytes = std::vector<std::uint8_t>;

// Encodes value as a MIDI variable-length quantity. It collects 7-bit groups from the least
// significant end, then writes them most significant first, with 0x80 set on every byte but the
// last. For example, 200 gives groups 0x48 and 0x01 and writes 0x81 0x48. Zero still writes one
// 0x00 byte because the do-while runs once. Five groups cover all 32 bits.
inline void appendVariableLength(Bytes& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    // Walks the groups back down so the highest group comes out first. Only groups[0] is left
    // without the continuation bit.
    while (count > 1)
        out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
}

// Writes only the low `bytes` bytes, most significant first, and drops higher bits silently. For
// example, 500000 in 3 bytes gives 0x07 0xA1 0x20.
inline void appendBigEndian(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// data is the body of one MTrk chunk. Each call appends a delta and an event and returns the track
// for chaining. Nothing adds the End of Track event, so a test must call end() itself.
struct Track {
    Bytes data;

    // Raw bytes after a delta time: a status (or running-status data) and its data bytes.
    Track& at(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
        appendVariableLength(data, delta);
        data.insert(data.end(), bytes);
        return *this;
    }
    // Writes a Set Tempo meta event: 0xFF 0x51, length 3, then the tempo as three big-endian
    // bytes.
    Track& tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
        appendVariableLength(data, delta);
        data.insert(data.end(), {0xFF, 0x51, 0x03});
        appendBigEndian(data, microsecondsPerQuarter, 3);
        return *this;
    }
    // Writes the End of Track meta event, 0xFF 0x2F with length 0.
    Track& end(std::uint32_t delta = 0) { return at(delta, {0xFF, 0x2F, 0x00}); }
};

// A chunk is the first four characters of id, a 32-bit big-endian body length, then the body. id
// must point at four or more characters, and a terminator is never copied.
inline Bytes chunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    appendBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
    Bytes body;
    appendBigEndian(body, format, 2);
    appendBigEndian(body, tracks, 2);
    appendBigEndian(body, division, 2);
    return chunk("MThd", body);
}

inline Bytes file(std::uint16_t format, std::uint16_t division, const std::vector<Track>& tracks) {
    // The header's track count comes from tracks.size(), cut to 16 bits.
    Bytes out = header(format, static_cast<std::uint16_t>(tracks.size()), division);
    for (const Track& track : tracks) {
        const Bytes c = chunk("MTrk", track.data);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

} // namespace smf
