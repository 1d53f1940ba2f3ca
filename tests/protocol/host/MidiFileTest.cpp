// The Standard MIDI File reader: event content and order, timing, and refusal of bad files.
#include "protocol/host/MidiFile.h"
#include "protocol/host/TempoMap.h"
#include "tests/protocol/host/SmfBuilder.h"

#include <gtest/gtest.h>

namespace {

using midifile::ErrorKind;
using smf::Bytes;
using smf::Track;

// A failed read is reported with its message and turned into an empty Song, so the test goes on
// and fails on its size checks instead of dereferencing nothing.
midifile::Song read(const Bytes& bytes) {
    midifile::ReadResult result = midifile::readMidi(bytes);
    EXPECT_TRUE(result) << result.error.message();
    return result ? *result.song : midifile::Song{};
}

// Copies only size bytes, so two-byte messages such as program change compare as two.
std::vector<std::uint8_t> eventBytes(const midifile::ChannelEvent& e) {
    return {e.bytes, e.bytes + e.size};
}

// Only channel events are kept. The meta and both sysex forms are dropped, but they still advance
// time and leave running status in force. Ticks run 0, 10, then 10+5+5 = 20 for the zero-velocity
// note and the program change, then 20+3 = 23, and endTick is 23+20 = 43.
TEST(MidiFile, ReadsTypeZeroWithRunningStatusAcrossMetaAndSysex) {
    const Bytes bytes = smf::file(0, 96,
                                  {Track{}
                                       .at(0, {0x90, 60, 100})
                                       .at(10, {62, 90})                         // running status
                                       .at(0, {0xFF, 0x01, 0x03, 'a', 'b', 'c'}) // text meta
                                       .at(5, {0xF0, 0x03, 0x7E, 0x01, 0xF7})    // sysex
                                       .at(0, {0xF7, 0x02, 0x01, 0x02})          // sysex escape
                                       .at(5, {64, 0})   // running status still holds
                                       .at(0, {0xC1, 5}) // two-byte message
                                       .at(3, {7})       // with running status
                                       .end(20)});
    const midifile::Song song = read(bytes);
    EXPECT_EQ(song.format, 0);
    EXPECT_EQ(song.ticksPerQuarter, 96u);
    ASSERT_EQ(song.events.size(), 5u);
    const std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> expected = {
        {0, {0x90, 60, 100}},
        {10, {0x90, 62, 90}},
        {20, {0x90, 64, 0}},
        {20, {0xC1, 5}},
        {23, {0xC1, 7}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(song.events[i].tick, expected[i].first) << i;
        EXPECT_EQ(eventBytes(song.events[i]), expected[i].second) << i;
    }
    EXPECT_EQ(song.endTick, 43u);
}

// Tempo changes sit at tick 0 in the first track, 240 in the third and 480 in the first, giving
// three entries. The third track's note-off comes 720 after 240, at 960, and its end 100 later
// sets endTick to 1060.
TEST(MidiFile, MergesTypeOneTracksInTimeWithTempoFromAnyTrack) {
    const Bytes bytes = smf::file(
        1, 480,
        {Track{}.tempo(0, 500000).tempo(480, 250000).end(),
         Track{}.at(240, {0x90, 60, 64}).at(480, {0x80, 60, 0}).end(),
         Track{}.at(240, {0x91, 50, 64}).tempo(0, 1000000).at(720, {0x81, 50, 0}).end(100)});
    // An unknown chunk between tracks is skipped.
    Bytes withAlien = bytes;
    const Bytes alien = smf::chunk("XFIH", {1, 2, 3});
    // Byte 14 is the end of the 14-byte header chunk, so the unknown chunk precedes the first
    // track.
    withAlien.insert(withAlien.begin() + 14, alien.begin(), alien.end());

    for (const Bytes& file : {bytes, withAlien}) {
        const midifile::Song song = read(file);
        ASSERT_EQ(song.events.size(), 4u);
        // Both note-ons are at tick 240; the one from the earlier track must come first.
        EXPECT_EQ(song.events[0].track, 1u); // equal ticks keep track order
        EXPECT_EQ(song.events[1].track, 2u);
        EXPECT_EQ(song.events[2].tick, 720u);
        EXPECT_EQ(song.events[3].tick, 960u);
        EXPECT_EQ(song.endTick, 1060u);
        ASSERT_EQ(song.tempos.size(), 3u);
        EXPECT_EQ(song.tempos[1].tick, 240u);
        EXPECT_EQ(song.tempos[1].microsecondsPerQuarter, 1000000u);

        // 240 ticks at 0.5 s per quarter, 240 at 1 s, then 250 ms per quarter from tick 480.
        const midifile::TempoMap map(song);
        EXPECT_DOUBLE_EQ(map.secondsAt(240), 0.25);
        EXPECT_DOUBLE_EQ(map.secondsAt(480), 0.75);
        EXPECT_DOUBLE_EQ(map.secondsAt(960), 1.0);
        EXPECT_EQ(map.frameAt(960, 44100), 44100u);
        EXPECT_EQ(map.frameAt(1, 44100), 45u); // 1/960 s = 45.9375 frames, rounded down
    }
}

// A division with the high bit set is frames per second, stored negated, with ticks per frame in
// the low byte. 25 × 40 = 1000 ticks a second puts tick 500 at 0.5 s, and 24 × 10 = 240 puts tick
// 240 at 1 s; the tempo event would give other times were it used.
TEST(MidiFile, SmpteDivisionCountsTicksPerSecondAndIgnoresTempo) {
    struct Case {
        std::uint8_t framesPerSecond; // as stored: negative
        std::uint8_t ticksPerFrame;
        std::uint64_t tick;
        double seconds;
    };
    const Case cases[] = {
        {static_cast<std::uint8_t>(-25), 40, 500, 0.5},
        {static_cast<std::uint8_t>(-24), 10, 240, 1.0},
        {static_cast<std::uint8_t>(-29), 1, 30, 1.001}, // 29.97 frames per second
    };
    for (const Case& c : cases) {
        // The byte is promoted to int before the shift, and the cast keeps the low 16 bits, so -25
        // with 40 gives 0xE728.
        const auto division =
            static_cast<std::uint16_t>((c.framesPerSecond << 8) | c.ticksPerFrame);
        const midifile::Song song =
            read(smf::file(0, division, {Track{}.tempo(0, 250000).at(c.tick, {0x90, 1, 1}).end()}));
        // The 1e-12 tolerance means the 29.97 rate must be taken as 30000/1001, since 30 / 29.97
        // misses 1.001 by about 1e-6.
        EXPECT_NEAR(midifile::TempoMap(song).secondsAt(c.tick), c.seconds, 1e-12) << c.seconds;
    }
}

// Each case breaks one thing in an otherwise readable file and names the ErrorKind expected.
TEST(MidiFile, RefusesMalformedFilesWithTheFaultAndItsPlace) {
    const Bytes good = smf::file(0, 96, {Track{}.at(0, {0x90, 60, 100}).end()});
    struct Case {
        const char* name;
        Bytes bytes;
        ErrorKind kind;
    };
    const Bytes noteTrack = smf::chunk("MTrk", {0x00, 0x90, 60, 100});
    const auto withTrack = [](std::uint16_t format, std::uint16_t tracks, std::uint16_t division,
                              const Bytes& trackBody) {
        Bytes out = smf::header(format, tracks, division);
        const Bytes c = smf::chunk("MTrk", trackBody);
        out.insert(out.end(), c.begin(), c.end());
        return out;
    };
    Bytes pastEnd = withTrack(0, 1, 96, {0x00, 0x90, 60, 100});
    // The header is 14 bytes, and MTrk plus its length field fill bytes 14 to 21. So byte 21 is
    // the low byte of the track length, now 0x50 against a four-byte body.
    pastEnd[21] = 0x50; // track length far beyond the file

    const Case cases[] = {
        {"empty", {}, ErrorKind::NotMidi},
        {"other format", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'}, ErrorKind::NotMidi},
        {"short header chunk", {'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1}, ErrorKind::NotMidi},
        {"header cut", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, ErrorKind::LengthPastEnd},
        {"type 2", withTrack(2, 1, 96, {0x00, 0xFF, 0x2F, 0x00}), ErrorKind::UnsupportedFormat},
        {"type 7", withTrack(7, 1, 96, {0x00, 0xFF, 0x2F, 0x00}), ErrorKind::UnsupportedFormat},
        {"zero division", withTrack(0, 1, 0, {0x00, 0xFF, 0x2F, 0x00}), ErrorKind::BadDivision},
        {"unknown SMPTE rate", withTrack(0, 1, 0xE928, {0x00, 0xFF, 0x2F, 0x00}),
         ErrorKind::BadDivision},
        {"missing track", withTrack(1, 2, 96, {0x00, 0xFF, 0x2F, 0x00}), ErrorKind::Truncated},
        {"track length past end", pastEnd, ErrorKind::LengthPastEnd},
        {"event cut at track end", withTrack(0, 1, 96, {0x00, 0x90, 60}), ErrorKind::Truncated},
        {"delta cut at track end", withTrack(0, 1, 96, {0x81}), ErrorKind::Truncated},
        {"data byte first", withTrack(0, 1, 96, {0x00, 60, 100}), ErrorKind::BadEvent},
        {"status as data", withTrack(0, 1, 96, {0x00, 0x90, 60, 0x90}), ErrorKind::BadEvent},
        {"system common status", withTrack(0, 1, 96, {0x00, 0xF4}), ErrorKind::BadEvent},
        {"five-byte delta", withTrack(0, 1, 96, {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 1, 1}),
         ErrorKind::BadEvent},
        {"meta past track end", withTrack(0, 1, 96, {0x00, 0xFF, 0x01, 0x10, 'a'}),
         ErrorKind::LengthPastEnd},
        {"sysex past track end", withTrack(0, 1, 96, {0x00, 0xF0, 0x7F, 0x01}),
         ErrorKind::LengthPastEnd},
        {"short tempo", withTrack(0, 1, 96, {0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}),
         ErrorKind::BadTempo},
        {"zero tempo", withTrack(0, 1, 96, {0x00, 0xFF, 0x51, 0x03, 0, 0, 0}), ErrorKind::BadTempo},
        {"days long", withTrack(0, 1, 1, {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 1, 1}), ErrorKind::TooLong},
    };
    // The unbroken file must read, so each refusal below comes from its single change.
    ASSERT_TRUE(midifile::readMidi(good));
    for (const Case& c : cases) {
        const midifile::ReadResult result = midifile::readMidi(c.bytes);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error.kind, c.kind) << c.name << ": " << result.error.message();
        const std::string message = result.error.message();
        // Messages are one line; every kind but TooLong must also give the byte where reading
        // stopped.
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.name;
        if (c.kind != ErrorKind::TooLong) {
            EXPECT_NE(message.find("at byte"), std::string::npos) << message;
        }
    }
}

// Every cut and every single-byte change of a valid file is read or refused, never read past
// its end (the sanitizer build turns any stray read into a failure).
TEST(MidiFile, SurvivesEveryTruncationAndByteChange) {
    // Covers tempo, text meta, running status, sysex, controller and pitch bend, so cuts and
    // changes land inside each kind of data.
    const Bytes good =
        smf::file(1, 480,
                  {Track{}.tempo(0, 500000).at(0, {0xFF, 0x03, 0x02, 'h', 'i'}).end(),
                   Track{}
                       .at(0, {0x90, 60, 64})
                       .at(100, {62, 64})
                       .at(0, {0xF0, 0x02, 0x01, 0xF7})
                       .at(200, {0xB0, 64, 127})
                       .at(0, {0xE0, 0, 64})
                       .end(10)});
    // Every strict prefix, from empty to one byte short, must be refused; the whole file is not
    // among them.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const midifile::ReadResult result =
            midifile::readMidi(std::span<const std::uint8_t>(good.data(), length));
        EXPECT_FALSE(result) << "a cut file of " << length << " bytes was accepted";
    }
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The largest data byte, the smallest status byte, zero and all ones: the values where a
        // byte's role flips.
        for (std::uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
            Bytes changed = good;
            changed[i] = value;
            const midifile::ReadResult result = midifile::readMidi(changed);
            if (!result)
                continue;
            // A changed file may still be read, but only channel-voice status bytes 0x80 to 0xEF
            // and 7-bit data may reach the events.
            for (const midifile::ChannelEvent& e : result.song->events) {
                EXPECT_TRUE(e.bytes[0] >= 0x80 && e.bytes[0] < 0xF0) << "byte " << i;
                EXPECT_LT(e.bytes[1], 0x80) << "byte " << i;
                EXPECT_LT(e.bytes[2], 0x80) << "byte " << i;
            }
        }
    }
}

TEST(MidiFile, LoadReportsFilesItCannotRead) {
    // A missing path reports the system's error text; the root directory exists but is refused as
    // not a regular file.
    const midifile::ReadResult missing = midifile::loadMidiFile("/nonexistent/song.mid");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error.kind, ErrorKind::CannotRead);
    EXPECT_EQ(missing.error.message(), "cannot read: No such file or directory");
    const midifile::ReadResult directory = midifile::loadMidiFile("/");
    ASSERT_FALSE(directory);
    EXPECT_EQ(directory.error.message(), "cannot read: not a regular file");
}

} // namespace
