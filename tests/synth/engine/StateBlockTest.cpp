// Tarsk's state blocks: every field survives a bank or program round trip, the stored layout, and
// blocks that are refused leave the synthesizer exactly as it was.
#include "synth/engine/BankFormat.h"
#include "synth/engine/ProgramFields.h"
#include "tests/synth/engine/EngineFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace Halvern {
namespace {

using namespace BankFormat;
using Bytes = std::vector<std::byte>;

// Writes a 16-bit value at byte offset at in the machine's byte order; memcpy lets it land on any
// offset, odd ones included, and the block must already hold at + 2 bytes.
void put16(Bytes& block, std::size_t at, std::int16_t value) {
    std::memcpy(block.data() + at, &value, sizeof value);
}

// Reads back what put16 writes, in the same byte order, from any offset.
std::int16_t get16(const Bytes& block, std::size_t at) {
    std::int16_t value = 0;
    std::memcpy(&value, block.data() + at, sizeof value);
    return value;
}

std::int32_t get32(const Bytes& block, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, block.data() + at, sizeof value);
    return value;
}

// Byte offset of a program's record in a bank: records follow one another from kProgramsOffset, so
// program 9 starts 9 * kRecordSize bytes in.
std::size_t recordAt(std::int32_t program) {
    return kProgramsOffset + static_cast<std::size_t>(program) * kRecordSize;
}

class StateBlocks : public EngineFixture {
protected:
    // Copies the bytes the engine points data at into a vector of its own, so a block can still be
    // compared after later exports and imports.
    Bytes exportBlock(bool programOnly = false) {
        void* data = nullptr;
        const std::int32_t size = effect->exportStateBlock(&data, programOnly);
        const auto* bytes = static_cast<const std::byte*>(data);
        return Bytes(bytes, bytes + size);
    }
    // Takes the block by value so a spoiled copy never touches the caller's; the result is the
    // byte count the engine took, 0 when it refuses the block.
    std::int32_t importBlock(Bytes block, bool programOnly = false) {
        return effect->importStateBlock(block.data(), static_cast<std::int32_t>(block.size()),
                                        programOnly);
    }

    // Every field of every program different, switches and names included, and every channel
    // setting away from its default.
    void makeEverythingDistinct() {
        for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
            ProgramRecord& record = engine->program(p);
            for (std::size_t f = 0; f < kProgramFields.size(); ++f) {
                // Each field gets (p * 31 + f * 7) % 97 / 97, inside 0..1, so the range check on
                // import never changes it; for example program 1, field 2 gives 45 / 97, about
                // 0.464.
                record.*kProgramFields[f].member =
                    static_cast<float>((p * 31 + static_cast<std::int32_t>(f) * 7) % 97) / 97.0f;
            }
            record.switches = static_cast<std::uint32_t>(p * 0x91) & 0x3F83;
            record.rename("Program " + std::to_string(p));
        }
        // Selecting channel c makes the next four settings apply to it. Channel 3, for example,
        // gets program 33, output pair 3, volume 35 and pan 31, which the layout test reads back.
        for (std::int32_t c = 0; c < kMidiChannels; ++c) {
            effect->applyEditorValue(ParameterId::currentChannel, c / 15.0f);
            effect->applyEditorValue(ParameterId::channelProgram, (c * 11 % 128) / 127.0f);
            effect->applyEditorValue(ParameterId::channelOutput, (c % 4) / 3.0f);
            effect->applyEditorValue(ParameterId::channelVolume, (c * 5 + 20) / 127.0f);
            effect->applyEditorValue(ParameterId::channelPan, (c * 7 + 10) / 127.0f);
        }
        // Channel 6 stays current, and the 0.5 voice setting puts a limit of 33 in force; both are
        // checked after the round trip and in the stored layout.
        effect->applyEditorValue(ParameterId::currentChannel, 6 / 15.0f);
        effect->applyEditorValue(ParameterId::maxVoices, 0.5f);
        // This name is held apart from the program records: copyCurrentProgramName gives it back
        // while every record keeps its "Program n" name.
        effect->renameCurrentProgram("Song Setup");
    }
};

TEST_F(StateBlocks, BankRoundTripRestoresEveryFieldAndChannelSetting) {
    makeEverythingDistinct();
    const Bytes bank = exportBlock();
    ASSERT_EQ(bank.size(), kBankSize);
    // Everything is copied before SetUp, which replaces the engine these values came from.
    const BankFormat::ChannelSetup setup = engine->channelSetup();
    std::vector<ProgramRecord> programs;
    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        programs.push_back(engine->program(p));
    }

    SetUp(); // a fresh synthesizer
    // A fresh synthesizer differs from the distinct one, so the import has to restore every value
    // checked below.
    ASSERT_EQ(engine->program(5).nameText(), "Default");
    EXPECT_EQ(importBlock(bank), static_cast<std::int32_t>(kBankSize));

    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        for (const ProgramField& field : kProgramFields) {
            EXPECT_EQ(engine->program(p).*field.member, programs[p].*field.member)
                << "program " << p << " " << field.name;
        }
        EXPECT_EQ(engine->program(p).switches, programs[p].switches) << p;
        EXPECT_EQ(engine->program(p).nameText(), programs[p].nameText());
    }
    EXPECT_EQ(engine->channelSetup(), setup);
    EXPECT_EQ(engine->currentChannel(), 6);
    // The stored voice limit is 33 rather than some other step near it, so the editor's 0.5
    // setting comes back as the same limit.
    EXPECT_EQ(engine->voiceLimit(), 33) << "the limit in force, not a step below it";
    for (std::int32_t c = 0; c < kMidiChannels; ++c) {
        EXPECT_EQ(engine->channelParameter(c, ParameterId::channelOutput), (c % 4) / 3.0f);
    }
    char name[kProgramNameSize];
    effect->copyCurrentProgramName(name);
    EXPECT_STREQ(name, "Song Setup");
    // Exporting again gives the same bytes as the first export, so importing loses and adds
    // nothing.
    EXPECT_EQ(exportBlock(), bank) << "a second trip changes nothing";
}

TEST_F(StateBlocks, BankIsStoredInTheDocumentedLayout) {
    makeEverythingDistinct();
    const Bytes bank = exportBlock();
    // The header, the global block, every program record and the text block together make 65828
    // bytes.
    ASSERT_EQ(bank.size(), 65828u);
    EXPECT_EQ(std::memcmp(bank.data(), "PelB", 4), 0);
    EXPECT_EQ(get32(bank, 4), 1);
    EXPECT_EQ(get32(bank, 8), 1);
    EXPECT_EQ(get32(bank, 12), 512);
    EXPECT_EQ(std::memcmp(bank.data() + 16, "gamM", 4), 0);
    // The global block begins at 16 with its magic. The current channel sits 12 bytes in and the
    // voice limit 14 bytes in. Then come four arrays of sixteen 16-bit entries: programs at 16,
    // output pairs at 48, volumes at 80 and pans at 112, with channel n at 2 * n.
    EXPECT_EQ(get16(bank, 16 + 12), 6);                   // current channel
    EXPECT_EQ(get16(bank, 16 + 14), 33);                  // voice limit
    EXPECT_EQ(get16(bank, 16 + 16 + 2 * 3), 33);          // channel 3 plays program 33
    EXPECT_EQ(get16(bank, 16 + 48 + 2 * 3) & 3, 3);       // on output pair 3
    EXPECT_EQ(get16(bank, 16 + 80 + 2 * 3), 3 * 5 + 20);  // volume
    EXPECT_EQ(get16(bank, 16 + 112 + 2 * 3), 3 * 7 + 10); // pan

    // In a record, tune is the first float, the switches are at 124, bytes 128 up to 448 are zero,
    // and the name starts at 448.
    const std::size_t record = recordAt(9);
    float tune = 0.0f;
    std::memcpy(&tune, bank.data() + record, sizeof tune);
    EXPECT_EQ(tune, engine->program(9).tune);
    EXPECT_EQ(static_cast<std::uint32_t>(get32(bank, record + 124)), engine->program(9).switches);
    for (std::size_t at = record + 128; at < record + 448; ++at) {
        ASSERT_EQ(bank[at], std::byte{0}) << at - record;
    }
    EXPECT_STREQ(reinterpret_cast<const char*>(bank.data() + record + 448), "Program 9");
    EXPECT_EQ(std::memcmp(bank.data() + kTextOffset, "DcTx", 4), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(bank.data() + kTextOffset + 68), "Song Setup");
}

TEST_F(StateBlocks, ProgramBlockReplacesTheCurrentChannelsProgramNameIncluded) {
    makeEverythingDistinct();
    effect->applyEditorValue(ParameterId::currentChannel, 2 / 15.0f);
    // The program that channel 2 plays, taken while channel 2 is current, which is what a
    // program-only export writes.
    const ProgramRecord source = engine->channelRecord(2);
    const Bytes block = exportBlock(true);
    ASSERT_EQ(block.size(), kRecordSize);

    effect->applyEditorValue(ParameterId::currentChannel, 9 / 15.0f);
    const std::int32_t target = engine->programOfChannel(9);
    // A voice playing on channel 9 shows whether the import resets the channel.
    noteOn(9, 60);
    render();
    EXPECT_EQ(importBlock(block, true), 512);
    // The program that channel 9 plays now matches the source byte for byte, name included, while
    // channel 9 still plays the same program number.
    EXPECT_EQ(std::memcmp(&engine->program(target), &source, sizeof source), 0);
    EXPECT_EQ(voiceOf(9, 60), nullptr) << "the channel starts afresh";
    EXPECT_EQ(engine->programOfChannel(9), target);
}

TEST_F(StateBlocks, FactoryImageWithTrailingBytesIsTaken) {
    makeEverythingDistinct();
    Bytes image = exportBlock();
    // Zero padding to the factory image size; the import reports the padded size, not the bank
    // size.
    image.resize(kFactoryBankSize, std::byte{0});
    SetUp();
    EXPECT_EQ(importBlock(image), static_cast<std::int32_t>(kFactoryBankSize));
    EXPECT_EQ(engine->program(127).nameText(), "Program 127");
}

TEST_F(StateBlocks, RefusedBlocksLeaveEverythingAsItWas) {
    makeEverythingDistinct();
    const Bytes bank = exportBlock();
    struct Case {
        const char* what;
        void (*spoil)(Bytes& block);
        bool programOnly;
    };
    // Each case changes one thing in an intact copy: the length, cut inside a block or at a
    // boundary; the magic; the version at byte 4; or a program entry or current channel outside
    // its range.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, false},
        {"shorter than the header", [](Bytes& b) { b.resize(15); }, false},
        {"header only", [](Bytes& b) { b.resize(kHeaderSize); }, false},
        {"cut inside the global block", [](Bytes& b) { b.resize(100); }, false},
        {"cut inside the programs", [](Bytes& b) { b.resize(recordAt(64) + 7); }, false},
        {"text block one byte short", [](Bytes& b) { b.resize(kBankSize - 1); }, false},
        {"program block one byte short", [](Bytes& b) { b.resize(511); }, true},
        {"wrong magic", [](Bytes& b) { b[0] = std::byte{'X'}; }, false},
        {"version 0", [](Bytes& b) { std::memset(b.data() + 4, 0, 4); }, false},
        {"version -1", [](Bytes& b) { std::memset(b.data() + 4, 0xFF, 4); }, false},
        {"program 128", [](Bytes& b) { put16(b, 16 + 16 + 2 * 5, 128); }, false},
        {"program -1", [](Bytes& b) { put16(b, 16 + 16 + 2 * 15, -1); }, false},
        {"current channel 16", [](Bytes& b) { put16(b, 16 + 12, 16); }, false},
        {"current channel -1", [](Bytes& b) { put16(b, 16 + 12, -1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes spoilt = bank;
        c.spoil(spoilt);
        EXPECT_EQ(importBlock(spoilt, c.programOnly), 0);
        // The export matches the untouched bank, so a refusal leaves no partly applied state.
        EXPECT_EQ(exportBlock(), bank);
    }
}

// A host hands the block over with request 24 and may get the size wrong: a whole bank said to be
// shorter, no size or a negative one, no data at all. A refused block keeps the notes playing too.
TEST_F(StateBlocks, RefusedHostRequestsLeaveEverythingAsItWas) {
    makeEverythingDistinct();
    Bytes bank = exportBlock();
    Bytes program = exportBlock(true);
    // One extra byte makes the program block 513 bytes, a length that must be refused like one
    // that is a byte short.
    program.push_back(std::byte{0});
    const std::int32_t channel = engine->currentChannel();
    // The held note shows that a refused request does not stop voices that are already sounding.
    noteOn(channel, 60);
    render();
    ASSERT_NE(voiceOf(channel, 60), nullptr);

    EffectRecord* record = effect->effectRecord();
    struct Case {
        const char* what;
        void* data;
        std::intptr_t size;
        std::int32_t programOnly;
    };
    const Case cases[] = {
        {"bank said to be a byte short", bank.data(), static_cast<std::intptr_t>(kBankSize) - 1, 0},
        {"bank said to be empty", bank.data(), 0, 0},
        {"bank with a negative size", bank.data(), -1, 0},
        {"bank without data", nullptr, static_cast<std::intptr_t>(kBankSize), 0},
        {"program block a byte long", program.data(), static_cast<std::intptr_t>(program.size()),
         1},
        {"program block a byte short", program.data(), 511, 1},
        {"program block without data", nullptr, 512, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The request goes straight to the effect record's dispatch entry, so the size and data
        // arrive as the host gave them: negative, wrong or null.
        EXPECT_EQ(
            record->dispatchEntry(record, reqSetStateBlock, c.programOnly, c.size, c.data, 0.0f),
            0);
        EXPECT_EQ(exportBlock(), bank);
        EXPECT_NE(voiceOf(channel, 60), nullptr);
    }
    // The same refusals when importStateBlock is called directly, without the dispatch entry.
    EXPECT_EQ(effect->importStateBlock(nullptr, static_cast<std::int32_t>(kBankSize), false), 0);
    EXPECT_EQ(effect->importStateBlock(bank.data(), -1, false), 0);
    EXPECT_EQ(exportBlock(), bank);
}

TEST_F(StateBlocks, ForeignGlobalOrTextBlockSkipsOnlyThatBlock) {
    makeEverythingDistinct();
    const BankFormat::ChannelSetup setup = engine->channelSetup();
    Bytes bank = exportBlock();
    // Spoiling only the two magics makes the engine skip those blocks while it still reads the
    // program records.
    bank[kGlobalOffset] = std::byte{'x'};
    bank[kTextOffset] = std::byte{'x'};
    // A program number this far out of range would get the bank refused if the global block were
    // read; the import below is taken in full.
    put16(bank, 16 + 16 + 2 * 5, 500); // ignored with the rest of the foreign block
    // Eight bytes copy "Renamed" and its terminator into the name field of channel 0's record.
    std::memcpy(bank.data() + recordAt(engine->programOfChannel(0)) + 448, "Renamed", 8);
    // The new name is set after the export, so it would be replaced if the text block were read.
    effect->renameCurrentProgram("Kept");

    EXPECT_EQ(importBlock(bank), static_cast<std::int32_t>(kBankSize));
    EXPECT_EQ(engine->channelSetup(), setup);
    EXPECT_EQ(engine->channelRecord(0).nameText(), "Renamed");
    char name[kProgramNameSize];
    effect->copyCurrentProgramName(name);
    EXPECT_STREQ(name, "Kept");
}

TEST_F(StateBlocks, NamesWithoutTerminatorKeep63Characters) {
    Bytes bank = exportBlock();
    // All 64 bytes of program 3's name field are filled with no terminator; the import keeps 63 of
    // them, as it does for the text block's name below.
    std::memset(bank.data() + recordAt(3) + 448, 'a', 64);
    std::memset(bank.data() + kTextOffset + 68, 'b', 64);
    ASSERT_GT(importBlock(bank), 0);
    EXPECT_EQ(engine->program(3).nameText(), std::string(63, 'a'));
    char name[kProgramNameSize];
    effect->copyCurrentProgramName(name);
    EXPECT_EQ(std::string(name), std::string(63, 'b'));

    Bytes program = exportBlock(true);
    std::memset(program.data() + 448, 'c', 64);
    ASSERT_EQ(importBlock(program, true), 512);
    EXPECT_EQ(engine->channelRecord(engine->currentChannel()).nameText(), std::string(63, 'c'));
}

TEST_F(StateBlocks, SettingsOutsideTheirRangeAreBroughtIntoIt) {
    Bytes program = exportBlock(true);
    const float outside[] = {2.5f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    // The program block has the record's own layout, so offsetof gives each field's place in the
    // block.
    std::memcpy(program.data() + offsetof(ProgramRecord, cutoff), &outside[0], 4);
    std::memcpy(program.data() + offsetof(ProgramRecord, resonance), &outside[1], 4);
    std::memcpy(program.data() + offsetof(ProgramRecord, tune), &outside[2], 4);
    ASSERT_EQ(importBlock(program, true), 512);
    const ProgramRecord& record = engine->channelRecord(engine->currentChannel());
    // On import, 2.5 is clamped to 1 and -1 to 0, and a NaN tune becomes the record's default.
    EXPECT_EQ(record.cutoff, 1.0f);
    EXPECT_EQ(record.resonance, 0.0f);
    EXPECT_EQ(record.tune, ProgramRecord{}.tune);
}

TEST_F(StateBlocks, VoiceLimitIsStoredAsTheLimitInForce) {
    struct Case {
        float value;
        std::int16_t stored;
    };
    // Editor values 0, 0.5 and 1 put limits of 1, 33 and 64 in force, and that limit is what gets
    // stored.
    for (const Case c : {Case{0.0f, 1}, Case{0.5f, 33}, Case{1.0f, 64}}) {
        effect->applyEditorValue(ParameterId::maxVoices, c.value);
        EXPECT_EQ(get16(exportBlock(), 16 + 14), c.stored) << c.value;
    }
    struct Stored {
        std::int16_t stored;
        std::int32_t limit;
        float value;
    };
    // Stored limits are clamped into 1..64, and the editor value comes back as (limit - 1) / 63: a
    // stored 16 gives 15 / 63, while 0 and 300 end up at 1 and 64.
    for (const Stored s : {Stored{0, 1, 0.0f}, Stored{1, 1, 0.0f}, Stored{16, 16, 15 / 63.0f},
                           Stored{64, 64, 1.0f}, Stored{300, 64, 1.0f}}) {
        // Each pass exports again, so the only change in the bank is the one put16 makes.
        Bytes bank = exportBlock();
        put16(bank, 16 + 14, s.stored);
        ASSERT_GT(importBlock(bank), 0);
        EXPECT_EQ(engine->voiceLimit(), s.limit) << s.stored;
        EXPECT_EQ(effect->editorValue(ParameterId::maxVoices), s.value) << s.stored;
    }
}

} // namespace
} // namespace Halvern
