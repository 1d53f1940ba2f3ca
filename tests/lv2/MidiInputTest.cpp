// What the adapter takes from a MIDI input's atom sequence: channel messages only, whole and with
// their bytes, at frames inside the run and in order, and nothing read past the sequence's end.
#include "lv2/MidiInput.h"
#include "tests/lv2/MidiSequence.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr LV2_URID kSequence = 1;
constexpr LV2_URID kMidi = 2;
constexpr LV2_URID kOther = 3;

struct Taken {
    std::uint64_t frame;
    std::array<std::uint8_t, 3> bytes;
    bool operator==(const Taken&) const = default;
};

std::vector<Taken> readAll(MidiSequence& sequence, std::uint32_t frames, std::size_t batch = 64) {
    KytLv2::MidiInput input(kSequence, kMidi);
    input.begin(sequence.sequence(), frames);
    std::vector<Taken> taken;
    std::vector<kyt::ScheduledEvent> events(batch);
    while (!input.done()) {
        const std::size_t count = input.read(events);
        for (std::size_t i = 0; i < count; ++i)
            taken.push_back(
                {events[i].frame, {events[i].bytes[0], events[i].bytes[1], events[i].bytes[2]}});
    }
    return taken;
}

TEST(Lv2MidiInput, TakesChannelMessagesAndPassesOverTheRest) {
    MidiSequence sequence(kSequence, kMidi);
    const std::uint8_t sysex[] = {0xF0, 0x7E, 0x01, 0xF7};
    const std::uint8_t clock = 0xF8;
    sequence.add(0, {0x90, 60, 100});
    sequence.addRaw(1, kMidi, sysex, sizeof sysex);
    sequence.addRaw(2, kMidi, &clock, 1);
    sequence.addRaw(3, kOther, sysex, 3);
    sequence.add(4, {0xC3, 7});       // a program change has two bytes
    sequence.add(5, {0xB0, 0x80, 1}); // a data byte with its top bit set
    sequence.add(6, {0x90, 61});      // a note on cut short
    sequence.add(7, {0x45, 1, 2});    // running status: no status byte
    sequence.add(8, {0xE1, 0, 64});
    EXPECT_EQ(readAll(sequence, 64),
              (std::vector<Taken>{{0, {0x90, 60, 100}}, {4, {0xC3, 7, 0}}, {8, {0xE1, 0, 64}}}));
}

TEST(Lv2MidiInput, KeepsFramesInsideTheRunAndInOrder) {
    MidiSequence sequence(kSequence, kMidi);
    sequence.add(-20, {0x90, 1, 1});
    sequence.add(30, {0x90, 2, 1});
    sequence.add(10, {0x90, 3, 1});      // before the one ahead of it
    sequence.add(1000000, {0x90, 4, 1}); // past the run
    const std::vector<Taken> taken = readAll(sequence, 64);
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].frame, 0u);
    EXPECT_EQ(taken[1].frame, 30u);
    EXPECT_EQ(taken[2].frame, 30u);
    EXPECT_EQ(taken[3].frame, 63u);
}

TEST(Lv2MidiInput, StopsAtAnEventThatClaimsMoreThanTheSequenceHolds) {
    MidiSequence sequence(kSequence, kMidi);
    sequence.add(0, {0x90, 60, 100});
    sequence.add(1, {0x80, 60, 0});
    // The second event's body claims 4000 bytes of a sequence that ends right after it.
    auto* bytes = reinterpret_cast<std::uint8_t*>(sequence.sequence());
    const std::size_t second = sizeof(LV2_Atom_Sequence) + sizeof(LV2_Atom_Event) + 8;
    LV2_Atom_Event event;
    std::memcpy(&event, bytes + second, sizeof event);
    event.body.size = 4000;
    std::memcpy(bytes + second, &event, sizeof event);
    EXPECT_EQ(readAll(sequence, 64), (std::vector<Taken>{{0, {0x90, 60, 100}}}));
}

TEST(Lv2MidiInput, ReadsInBatchesWithoutLosingAnyEvent) {
    MidiSequence sequence(kSequence, kMidi);
    for (std::uint8_t key = 0; key < 100; ++key)
        sequence.add(key / 3, {0x90, key, 1});
    const std::vector<Taken> taken = readAll(sequence, 512, 7);
    ASSERT_EQ(taken.size(), 100u);
    for (std::uint8_t key = 0; key < 100; ++key)
        EXPECT_EQ(taken[key], (Taken{key / 3u, {0x90, key, 1}}));
}

TEST(Lv2MidiInput, ReadsNothingFromAMissingOrForeignAtom) {
    MidiSequence foreign(kOther, kMidi);
    foreign.add(0, {0x90, 60, 100});
    EXPECT_TRUE(readAll(foreign, 64).empty());
    KytLv2::MidiInput input(kSequence, kMidi);
    input.begin(nullptr, 64);
    EXPECT_TRUE(input.done());
}

} // namespace
