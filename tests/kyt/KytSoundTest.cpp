// What reaches the plug-in and what comes out: events on their exact frames at any block size,
// programs and parameters chosen by name, single notes, gain and normalising.
#include "tests/kyt/KytFixture.h"
#include "tools/kyt/NoteSong.h"

#include <sstream>

namespace kyttest {
namespace {

// Largest absolute sample over all frames and channels; an empty file gives 0.
float peakOf(const Audio& audio) {
    float peak = 0.0f;
    for (const float sample : audio.samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

// Instruments apply controllers and program changes where a render call starts, so every
// event must start a call of its own, on its frame, whatever the block size.
TEST_F(KytTest, EveryEventStartsARenderCallOnItsOwnFrame) {
    for (const char* block : {"1", "64", "4096"}) {
        const std::string log = path(std::string("events-") + block);
        const KytRun run = kyt(
            {"render", plugin("octo"), song_, "-o", path("e.wav"), "--block", block, "--tail", "0"},
            {"KYT_TEST_EVENTS=" + log});
        ASSERT_EQ(run.status, 0) << run.err;
        // Every event arrives with delta 0, so each one starts its own render call; 12000 is 0.25
        // s at 48000 Hz. The log must be the same for blocks of 1, 64 and 4096.
        EXPECT_EQ(lines(readWhole(log)), (std::vector<std::string>{"frame 12000 delta 0: 90 60 64",
                                                                   "frame 27000 delta 0: 93 50 64",
                                                                   "frame 30000 delta 0: 80 60 0",
                                                                   "frame 36000 delta 0: 93 50 0"}))
            << "block " << block;
    }
}

// The multi variant is laid out as Tarsk is: one host program, a bank of MIDI programs past it,
// parameters in parts per MIDI channel.
TEST_F(KytTest, InfoListsTheMidiProgramsOfAMultiTimbralPlugin) {
    const KytRun text = kyt({"info", plugin("multi")});
    ASSERT_EQ(text.status, 0) << text.err;
    // Host programs and MIDI programs are listed separately, each with its count and numbered
    // names; the octo variant has none and reports an empty midiPrograms array.
    for (const char* expected : {"Programs (1, current 0):\n    0  Setup\n",
                                 "MIDI programs (5, one bank for every MIDI channel, chosen by "
                                 "program change):\n    0  Soft Pad\n",
                                 "    4  Pad\n"})
        EXPECT_TRUE(contains(text.out, expected)) << expected << "\n" << text.out;
    const KytRun json = kyt({"info", plugin("multi"), "--json"});
    EXPECT_TRUE(contains(json.out, "\"programs\": [\n    \"Setup\"\n  ]")) << json.out;
    EXPECT_TRUE(contains(json.out, "\"midiPrograms\": [\n    \"Soft Pad\",\n    \"Bright Pad\""))
        << json.out;
    EXPECT_TRUE(contains(kyt({"info", plugin("octo"), "--json"}).out, "\"midiPrograms\": []"));
}

// A note on channel 2 of the multi variant plays (program + 1) × velocity / 256 on the right,
// times the Gain of part 2.
TEST_F(KytTest, ProgramAndSettingsByNameReachTheChannelsPart) {
    struct Case {
        std::vector<std::string> options;
        float level;
    };
    // At velocity 64 the level is (program + 1) × 0.25 × twice the part's Gain, whose default is
    // 0.5. So 0.75 means program 2, 1.25 means program 4, and drums with Gain 1 gives 4 × 0.25 × 2
    // = 2.0.
    const Case cases[] = {
        {{}, 0.25f},
        {{"--program", "deep bass"}, 0.75f}, // program 2, named in another case
        {{"--program", "BASS"}, 0.75f},      // the only name that holds it
        {{"--program", "Pad"}, 1.25f},       // a whole name wins over names that hold it
        {{"--program", "3"}, 1.0f},
        {{"--set", "Gain=1"}, 0.5f},                       // a bare name: the part of --channel
        {{"--set", "2:gain=0.25,1:Gain=1"}, 0.125f},       // parts named, several at once
        {{"--set", "3=1"}, 0.5f},                          // part 2's Gain by index
        {{"--program", "drums", "--set", "gain=1"}, 2.0f}, // settings after the program change
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {
            "note",     plugin("multi"), "C4",     "--velocity", "64", "--channel",  "2",
            "--length", "0.25",          "--tail", "0",          "-o", path("n.wav")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const KytRun run = kyt(args);
        std::string given;
        for (const std::string& option : c.options)
            given += option + " ";
        ASSERT_EQ(run.status, 0) << given << run.err;
        const Audio audio = readAudio(path("n.wav"));
        // 12000 frames is the 0.25 s note at 48000 Hz with no tail; the left channel stays silent
        // because channel 2 plays on the right.
        ASSERT_EQ(audio.frames(), 12000u) << given;
        EXPECT_EQ(audio.at(0, 0), 0.0f) << given;
        EXPECT_EQ(audio.at(0, 1), c.level) << given;
        EXPECT_EQ(audio.at(11999, 1), c.level) << given;
    }
    // A plug-in without a MIDI bank selects its own program by name.
    const std::string trace = path("trace.txt");
    // "gam" is only part of a program name, yet it selects host program 2, and the trace requires
    // that before activation.
    ASSERT_EQ(kyt({"note", plugin("octo"), "--program", "gam", "-o", path("o.wav")},
                  {"KYT_TEST_TRACE=" + trace})
                  .status,
              0);
    EXPECT_TRUE(contains(readWhole(trace), "program 2\nactivate")) << readWhole(trace);
}

TEST_F(KytTest, ProgramAndSettingErrorsNameWhatWasMeant) {
    struct Case {
        const char* variant;
        std::vector<std::string> options;
        const char* message;
    };
    // Each bad program or setting must exit with status 2 and a one-line message naming the
    // option, the value and what the plug-in offers.
    const Case cases[] = {
        {"multi",
         {"--program", "pa"},
         "--program pa: 3 MIDI programs match (0 Soft Pad, 1 Bright Pad, 4 Pad)"},
        {"multi", {"--program", "flute"}, "--program flute: KytTest has no MIDI program named"},
        {"multi", {"--program", "-1"}, "--program -1: KytTest has 5 MIDI programs (0 to 4)"},
        {"octo", {"--program", "-1"}, "--program -1: KytTest has 3 programs (0 to 2)"},
        {"octo", {"--program", "delta"}, "KytTest has no program named delta"},
        {"multi", {"--set", "Gian=1"}, "--set Gian=1: KytTest has no parameter named Gian"},
        {"multi", {"--set", "5:Gain=1"}, "--set 5:Gain=1: KytTest has 4 parts (1 to 4)"},
        {"multi", {"--set", "Gain=1", "--channel", "5"}, "part of --channel 5"},
        {"octo", {"--set", "2:Gain=1"}, "parameters have no parts"},
        {"octo", {"--set", "Gain=2"}, "--set Gain=2: the value 2 is outside 0 to 1"},
        {"octo", {"--set", "Gain=loud"}, "--set Gain=loud: the value loud is not a number"},
        {"octo", {"--set", "Gain"}, "--set Gain: expected NAME=VALUE"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"note", plugin(c.variant), "-o", path("n.wav")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const KytRun run = kyt(args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(isOneLine(run.err) && contains(run.err, c.message)) << run.err;
    }
    // Expects no file other than song.mid to remain after all the rejected commands, so a failed
    // run must not leave n.wav behind.
    EXPECT_EQ(filesBesides({"song.mid"}), std::vector<std::string>{});
}

TEST(NoteNames, KeysByNumberOrNameWithMiddleCAsC4) {
    // Middle C is C4 = 60, so C-1 is 0 and G9 is 127. Accidentals may cross an octave (Cb4 = 59,
    // B#3 = 60), and a double sharp adds two. Anything outside 0 to 127 or with extra text gives
    // no key, shown here as -1.
    const std::pair<const char*, int> cases[] = {
        {"60", 60},  {"0", 0},    {"127", 127}, {"C4", 60},  {"c4", 60},   {"A4", 69},
        {"C#4", 61}, {"Db4", 61}, {"Cb4", 59},  {"B#3", 60}, {"F##2", 43}, {"C-1", 0},
        {"G9", 127}, {"G#9", -1}, {"Cb-1", -1}, {"128", -1}, {"H4", -1},   {"C10", -1},
        {"C", -1},   {"4C", -1},  {"", -1},     {"C4x", -1},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(kyt::keyNamed(text).value_or(-1), key) << text;
}

TEST_F(KytTest, NotePlaysItsKeysForItsLengthThenTheTail) {
    const std::string log = path("events");
    // Keys by name and by number can be mixed. The 0.5 s length puts the note-offs at frame 24000,
    // and the 0.25 s tail makes the file 36000 frames long.
    const KytRun run = kyt({"note", plugin("octo"), "C4", "E4", "70", "--velocity", "64",
                            "--length", "0.5", "--tail", "0.25", "-o", path("chord.wav")},
                           {"KYT_TEST_EVENTS=" + log});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(readWhole(log)), (std::vector<std::string>{
                                         "frame 0 delta 0: 90 60 64",
                                         "frame 0 delta 0: 90 64 64",
                                         "frame 0 delta 0: 90 70 64",
                                         "frame 24000 delta 0: 80 60 0",
                                         "frame 24000 delta 0: 80 64 0",
                                         "frame 24000 delta 0: 80 70 0",
                                     }));
    const Audio audio = readAudio(path("chord.wav"));
    ASSERT_EQ(audio.frames(), 36000u);
    // The three held notes add up, each at the single-note level.
    EXPECT_EQ(audio.at(0, 0), 3 * kNoteLevel);
    EXPECT_EQ(audio.at(23999, 0), 3 * kNoteLevel);
    EXPECT_EQ(audio.at(24000, 0), 0.0f);

    // Without keys: middle C.
    ASSERT_EQ(kyt({"note", plugin("octo"), "-o", path("c.wav")}, {"KYT_TEST_EVENTS=" + log}).status,
              0);
    // With no options, a note is middle C at velocity 100 held for one second, 48000 frames.
    EXPECT_TRUE(
        contains(readWhole(log), "frame 0 delta 0: 90 60 100\nframe 48000 delta 0: 80 60 0"))
        << readWhole(log);
    // An unknown key name is a usage error (status 2) that points to the subcommand's help.
    const KytRun bad = kyt({"note", plugin("octo"), "H2", "-o", path("h.wav")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(contains(bad.err, "key H2: expected a MIDI key") &&
                contains(bad.err, "see `kyt note --help`"))
        << bad.err;
}

TEST_F(KytTest, GainAndNormalizeSetTheLevel) {
    using smf::Track;
    Track loud;
    for (std::uint8_t key = 60; key < 68; ++key)
        loud.at(0, {0x90, key, 127}); // 8 × 127 / 256 = 3.96875
    const std::string clipping = write("loud.mid", smf::file(0, 480, {loud.end(480)}));
    const std::string silent = write("silent.mid", smf::file(0, 480, {Track{}.end(480)}));
    struct Case {
        std::string song;
        std::vector<std::string> options;
        float peak;
        const char* report; // on standard error, or empty
    };
    // ±6.0206 dB halves or doubles the song's 0.25 peak to 0.125 or 0.5. --normalize alone aims at
    // -1 dBFS = 0.8912509, and normalising to 0 brings the loud song to 1.0 without a clipping
    // report. A silent song reports that there is nothing to normalise, and -q hides both reports.
    const Case cases[] = {
        {song_, {"--gain", "-6.0206"}, 0.125f, ""},
        {song_, {"--gain", "6.0206"}, 0.5f, ""},
        {song_, {"--normalize"}, 0.8912509f, ""}, // -1 dBFS
        {song_, {"--normalize=-6"}, 0.5011872f, ""},
        {clipping, {"--normalize=0", "-b", "16"}, 1.0f, ""},
        {clipping, {"-b", "16"}, 1.0f, "clipping: peak 3.969"},
        {silent, {"--normalize"}, 0.0f, "nothing to normalise"},
        {clipping, {"-b", "16", "-q"}, 1.0f, ""},
        {silent, {"--normalize", "-q"}, 0.0f, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render",      plugin("octo"), c.song, "-o",
                                         path("g.wav"), "--tail",       "0"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const KytRun run = kyt(args);
        // Labels failures with the case's first one or two options.
        const std::string what = c.options[0] + " " + (c.options.size() > 1 ? c.options[1] : "");
        ASSERT_EQ(run.status, 0) << what << run.err;
        EXPECT_NEAR(peakOf(readAudio(path("g.wav"))), c.peak, 5e-5f) << what;
        // An empty report means standard error must be empty for that case.
        if (*c.report == '\0') {
            EXPECT_EQ(run.err, "") << what;
        } else {
            EXPECT_TRUE(isOneLine(run.err) && contains(run.err, c.report)) << what << run.err;
        }
    }
    // Normalising keeps the proportions: the song's two levels stay equal.
    ASSERT_EQ(kyt({"render", plugin("octo"), song_, "-o", path("n.wav"), "--normalize=-3"}).status,
              0);
    const Audio audio = readAudio(path("n.wav"));
    EXPECT_EQ(audio.at(frameAt(0.6, 48000), 0), audio.at(frameAt(0.6, 48000), 1));
}

} // namespace
} // namespace kyttest
