// Event timing: an event at time t reaches the plug-in in block floor(t × rate / block) with
// deltaFrames = the remainder; render calls end where the next event starts; notes still held
// at the song's end are released there.
#include "protocol/host/EventSchedule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

midifile::Song songWith(std::uint32_t ticksPerQuarter, std::uint32_t tempo,
                        std::vector<midifile::ChannelEvent> events, std::uint64_t endTick) {
    midifile::Song song;
    song.ticksPerQuarter = ticksPerQuarter;
    song.tempos = {{0, tempo}};
    song.events = std::move(events);
    song.endTick = endTick;
    return song;
}

midifile::ChannelEvent note(std::uint64_t tick, std::uint8_t status, std::uint8_t key,
                            std::uint8_t velocity) {
    return {tick, {status, key, velocity}, 3, 0};
}

struct Delivery {
    std::uint64_t block;
    std::int32_t deltaFrames;
    std::uint8_t key;
};

// Drives the schedule block by block as the render loop does and records where each event went.
std::vector<Delivery> deliver(const kyt::EventSchedule& schedule, std::uint32_t blockSize,
                              std::uint64_t blocks) {
    kyt::BlockEvents list(schedule.maxEventsPerBlock(blockSize));
    std::vector<Delivery> out;
    std::size_t next = 0;
    for (std::uint64_t b = 0; b < blocks; ++b) {
        const EventList& events = list.fill(schedule.events(), next, b * blockSize, blockSize);
        for (std::int32_t i = 0; i < events.count; ++i) {
            const MidiEvent& e = list.event(static_cast<std::size_t>(i));
            EXPECT_EQ(e.type, kEventTypeMidi);
            EXPECT_EQ(e.byteSize, static_cast<std::int32_t>(sizeof(MidiEvent)));
            out.push_back({b, e.deltaFrames, e.midiData[1]});
        }
    }
    return out;
}

TEST(EventTiming, EventLandsInItsBlockWithTheRemainderAsDelta) {
    struct Case {
        std::uint32_t ticksPerQuarter;
        std::uint32_t tempo;
        std::uint64_t tick;
        std::uint32_t rate;
        std::uint32_t block;
    };
    const Case cases[] = {
        {480, 500000, 10, 48000, 64}, // 500 frames exactly
        {480, 500000, 10, 48000, 1},  // one-frame blocks: delta always 0
        {96, 500000, 1, 44100, 100},  // 229.6875 frames, rounded down
        {96, 500000, 96 * 7, 22050, 8192}, {480, 600000, 12345, 192000, 8192},
        {480, 500000, 0, 48000, 512},   // first frame of the first block
        {480, 500000, 512, 48000, 512}, // frame 25600: exactly on a block boundary
    };
    for (const Case& c : cases) {
        const midifile::Song song =
            songWith(c.ticksPerQuarter, c.tempo, {note(c.tick, 0x90, 60, 1)}, c.tick);
        const double seconds = double(c.tick) * c.tempo / c.ticksPerQuarter / 1e6;
        const auto frame = static_cast<std::uint64_t>(std::floor(seconds * c.rate + 1e-9));
        const kyt::EventSchedule schedule(song, c.rate);
        const std::vector<Delivery> got = deliver(schedule, c.block, frame / c.block + 2);
        ASSERT_EQ(got.size(), 2u) << "tick " << c.tick << ": the note and its release at the end";
        EXPECT_EQ(got[0].block, frame / c.block) << "tick " << c.tick << " rate " << c.rate;
        EXPECT_EQ(got[0].deltaFrames, static_cast<std::int32_t>(frame % c.block))
            << "tick " << c.tick << " rate " << c.rate << " block " << c.block;
    }
}

TEST(EventTiming, BlockListKeepsOrderAndCarriesOnlyItsOwnEvents) {
    // 24 ticks per quarter at 0.5 s: one tick is 1000 frames at 48 kHz.
    const midifile::Song song =
        songWith(24, 500000,
                 {note(0, 0x90, 1, 9), note(0, 0x90, 2, 9), note(1, 0x80, 1, 0),
                  note(1, 0x80, 2, 0), note(1, 0x90, 3, 9), note(5, 0x80, 3, 0)},
                 5);
    const kyt::EventSchedule schedule(song, 48000);
    EXPECT_EQ(schedule.maxEventsPerBlock(2048), 5u);
    EXPECT_EQ(schedule.maxEventsPerBlock(1000), 3u);
    EXPECT_EQ(schedule.endFrame(), 5000u);
    const std::vector<Delivery> got = deliver(schedule, 1000, 8);
    const std::vector<std::pair<std::uint64_t, std::uint8_t>> expected = {{0, 1}, {0, 2}, {1, 1},
                                                                          {1, 2}, {1, 3}, {5, 3}};
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].block, expected[i].first) << i;
        EXPECT_EQ(got[i].key, expected[i].second) << i;
        EXPECT_EQ(got[i].deltaFrames, 0) << i;
    }
}

// A render call ends where the next event starts, so every event begins a call of its own.
TEST(EventTiming, CallsEndWhereTheNextEventStarts) {
    // 24 ticks per quarter at 0.5 s: one tick is 1000 frames at 48 kHz.
    const midifile::Song song =
        songWith(24, 500000, {note(0, 0x90, 1, 9), note(0, 0x90, 2, 9), note(3, 0x80, 1, 0)}, 3);
    const kyt::EventSchedule schedule(song, 48000);
    struct Case {
        std::size_t next;
        std::uint64_t start;
        std::uint32_t limit;
        std::uint32_t frames;
    };
    const Case cases[] = {
        {0, 0, 512, 512},   // the events at the start are this call's; the next is far
        {0, 0, 4096, 3000}, // cut at the next event's frame
        {2, 2990, 64, 10},  // just before an event
        {2, 3000, 64, 64},  // the event at the start does not cut its own call
        {4, 3000, 64, 64},  // past the last event, the limit
        {0, 0, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kyt::callLength(schedule.events(), c.next, c.start, c.limit), c.frames)
            << "start " << c.start << " limit " << c.limit;
}

TEST(EventTiming, NotesAndPedalsStillHeldAreReleasedAtTheSongEnd) {
    const midifile::Song song =
        songWith(480, 500000,
                 {note(0, 0x93, 40, 100), note(0, 0x93, 40, 100), note(0, 0x90, 41, 100),
                  note(10, 0x90, 41, 0), // released by a zero-velocity note-on
                  note(20, 0xB3, 64, 127), note(30, 0x95, 42, 100), note(40, 0x85, 42, 0)},
                 960);
    const kyt::EventSchedule schedule(song, 48000);
    EXPECT_EQ(schedule.endFrame(), 48000u);
    std::vector<std::vector<std::uint8_t>> atEnd;
    for (const kyt::ScheduledEvent& e : schedule.events())
        if (e.frame == schedule.endFrame())
            atEnd.push_back({e.bytes[0], e.bytes[1], e.bytes[2]});
    const std::vector<std::vector<std::uint8_t>> expected = {
        {0x83, 40, 0}, {0x83, 40, 0}, {0xB3, 64, 0}};
    EXPECT_EQ(atEnd, expected);
}

} // namespace
