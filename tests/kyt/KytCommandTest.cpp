// kyt info and kyt state, and every way a command can fail: one line, a non-zero exit, and no
// file left behind.
#include "tests/kyt/KytFixture.h"

#include <elf.h>

#include <csignal>
#include <cstring>

namespace kyttest {
namespace {

// Runs info on both variants and requires every line they share; the checks after the loop cover
// what differs between them. The expected lines include the plug-in's callback activity during
// info (a change of parameter 1 to 0.25 and a begin and end of an edit on it), so info must report
// callbacks as well as fixed fields.
TEST_F(KytTest, InfoNamesEverythingThePluginAnswers) {
    // The stereo variant does not name programs by number, so kyt selects each one instead.
    for (const char* variant : {"octo", "stereo"}) {
        const KytRun run = kyt({"info", plugin(variant)});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string& out = run.out;
        for (const char* expected : {"Effect name:    KytTest",
                                     "Maker:          Test Maker",
                                     "Product:        Kyt Test Instrument",
                                     "Maker version:  1.2.3.4 (0x01020304)",
                                     "Unique id:      'KTst' 0x4B547374",
                                     "Category:       instrument",
                                     "Interface:      2400",
                                     "receiveKytMidiEvent     yes",
                                     "offline                 no",
                                     "sendKytEvents           no opinion",
                                     "Test Out 2",
                                     "active, stereo",
                                     "  0  Alpha",
                                     "  1  Beta",
                                     "  2  Gamma",
                                     "Programs (3, current 0)",
                                     "Gain",
                                     "1.00 x",
                                     "parameter 1 changed to 0.25",
                                     "edit begins on parameter 1",
                                     "edit ends on parameter 1"})
            EXPECT_TRUE(contains(out, expected)) << variant << " lacks \"" << expected << "\"\n"
                                                 << out;
    }
    // The two flag words differ by 0x20, the bit printed as "state blocks", which only octo sets;
    // the state tests below depend on the same difference.
    EXPECT_TRUE(
        contains(kyt({"info", plugin("octo")}).out,
                 "Flags:          0x00000130 (replacing render, state blocks, instrument)"));
    EXPECT_TRUE(contains(kyt({"info", plugin("stereo")}).out,
                         "Flags:          0x00000110 (replacing render, instrument)"));
    // Only octo has an eighth output, so only its output list reaches "Test Out 8".
    EXPECT_TRUE(contains(kyt({"info", plugin("octo")}).out, "Test Out 8"));
}

TEST_F(KytTest, InfoJsonCarriesTheSameAndTheCallbackActivity) {
    const KytRun run = kyt({"info", plugin("octo"), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The JSON repeats the text report in other forms: the unique id in decimal, hex and text
    // (0x4B547374 is 1263825780), the flags 0x130 as 304, "yes" as 1 and "no" as -1. Nested arrays
    // are matched with their exact newlines and indentation, so a change of layout fails here.
    for (const char* expected :
         {"\"uniqueId\": 1263825780", "\"uniqueIdHex\": \"0x4B547374\"",
          "\"uniqueIdText\": \"KTst\"", "\"outputCount\": 8", "\"flags\": 304", "\"state blocks\"",
          "\"receiveKytMidiEvent\": 1", "\"offline\": -1",
          "\"programs\": [\n    \"Alpha\",\n    \"Beta\",\n    \"Gamma\"\n  ]",
          "\"title\": \"Gain\"", "\"value\": 0.5", "\"valueText\": \"1.00\"",
          "\"label\": \"Test Out 8\"", "\"name\": \"hostParameterChanged\"",
          "\"parameterChanges\": [\n      {\n        \"index\": 1,\n        \"value\": 0.25",
          "\"kind\": \"begin\"", "\"kind\": \"end\""})
        EXPECT_TRUE(contains(run.out, expected)) << "lacks " << expected << "\n" << run.out;
    // Standard output must be a single JSON object ending in a closing brace and a newline, with
    // nothing printed before or after it.
    EXPECT_EQ(run.out.front(), '{');
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
}

TEST_F(KytTest, StateTravelsThroughFilesAndIsRefusedWhereItCannot) {
    const std::string file = path("bank.state");
    const KytRun exported = kyt({"state", "export", plugin("octo"), file});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string bytes = readWhole(file);
    // The octo variant's state block is 20 bytes and begins with the tag TSTB; importing that same
    // file must report the same count of 20 on standard error.
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(bytes.substr(0, 4), "TSTB");
    const KytRun imported = kyt({"state", "import", plugin("octo"), file});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(contains(imported.err, "accepted 20 bytes")) << imported.err;

    // The junk text is 17 bytes long, the count the octo refusal below must name.
    write("junk.state", std::string("not a state block"));
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Each case must fail. Stereo keeps no state in either direction, octo refuses the junk, a
    // missing file or directory is named, and exporting onto the plug-in's own file is refused
    // rather than overwriting it.
    const Case cases[] = {
        {{"state", "export", plugin("stereo"), path("new.state")}, "keeps no state block"},
        {{"state", "import", plugin("stereo"), file}, "keeps no state block"},
        {{"state", "import", plugin("octo"), path("junk.state")},
         "refused the state block (17 bytes)"},
        {{"state", "import", plugin("octo"), path("none.state")}, "none.state: no such file"},
        {{"state", "export", plugin("octo"), path("missing/dir.state")}, "cannot create"},
        {{"state", "export", plugin("octo"), plugin("octo")}, "refusing to write over"},
    };
    for (const Case& c : cases) {
        const KytRun run = kyt(c.args);
        EXPECT_NE(run.status, 0) << c.reason;
        EXPECT_TRUE(isOneLine(run.err) && contains(run.err, c.reason)) << run.err;
    }
    // No failed export may leave new.state or any other file; only the song and the two state
    // files written above may remain.
    EXPECT_EQ(filesBesides({"song.mid", "bank.state", "junk.state"}), std::vector<std::string>{});
}

TEST_F(KytTest, EveryFailureIsOneLineAndLeavesNoFile) {
    // Dropping the last three bytes leaves a chunk whose stated length runs past the end of the
    // file, the "length past the end" case below.
    smf::Bytes cut = smf::file(0, 96, {smf::Track{}.at(0, {0x90, 60, 100}).end()});
    cut.resize(cut.size() - 3);
    write("cut.mid", cut);
    // text.mid is not a MIDI file, and notlib.so is plain text under a library's name.
    write("text.mid", std::string("MIDI? no."));
    write("notlib.so", std::string("plain text"));
    write("junk.state", std::string("junk"));
    // inputs names every file the cases may legitimately find; any other file left after a case
    // counts as a leftover.
    const std::vector<std::string> inputs = {"song.mid", "cut.mid", "text.mid", "notlib.so",
                                             "junk.state"};
    const std::string out = path("out.wav");

    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Builds a render of song_ into out.wav with the given plug-in and any extra options. Cases
    // that need another song or another output spell out their arguments in full instead.
    const auto render = [&](const std::string& pluginPath, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"render", pluginPath, song_, "-o", out};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    // Range errors name the bound that was crossed: a rate of 22049 must mention 22050, 192001
    // must mention 192000, and blocks of 0 and 8193 both mention 8192. Index 3 is refused for
    // parameters and programs because octo has three of each.
    const Case cases[] = {
        {render(path("absent.so")), "absent.so: no such file"},
        {render(path("notlib.so")), "not a loadable shared library"},
        {render(plugin("noentry")), "exports no KytPluginMain"},
        {render(plugin("null")), "returned no effect record"},
        {render(plugin("badmagic")), "not a Kyt effect record (magic 0x12345678"},
        {render(plugin("version0")), "interface version 0"},
        {{"render", plugin("octo"), path("absent.mid"), "-o", out}, "cannot read: No such file"},
        {{"render", plugin("octo"), path("cut.mid"), "-o", out}, "length past the end"},
        {{"render", plugin("octo"), path("text.mid"), "-o", out}, "not a Standard MIDI File"},
        {render(plugin("octo"), {"--frobnicate"}), "--frobnicate"},
        {{"render", plugin("octo"), song_}, "--output is required"},
        {render(plugin("octo"), {"-r", "22049"}), "22050"},
        {render(plugin("octo"), {"-r", "192001"}), "192000"},
        {render(plugin("octo"), {"--block", "0"}), "8192"},
        {render(plugin("octo"), {"--block", "8193"}), "8192"},
        {render(plugin("octo"), {"-b", "20"}), "-b"},
        {render(plugin("octo"), {"-t", "mp3"}), "-t"},
        {render(plugin("octo"), {"--tail", "soon"}), "--tail soon"},
        {render(plugin("octo"), {"--tail", "-1"}), "--tail -1"},
        {render(plugin("octo"), {"--outputs", "some"}), "--outputs"},
        {render(plugin("octo"), {"--set", "x=0.5"}), "--set x=0.5"},
        {render(plugin("octo"), {"--set", "0=1.5"}), "--set 0=1.5"},
        {render(plugin("octo"), {"--set", "3=0.5"}), "has 3 parameters"},
        {render(plugin("octo"), {"--program", "3"}), "has 3 programs"},
        {render(plugin("stereo"), {"--state", path("junk.state")}), "keeps no state block"},
        {render(plugin("octo"), {"--state", path("junk.state")}), "refused the state block"},
        {render(plugin("octo"), {"--state", path("absent.state")}), "absent.state: no such file"},
        {render(plugin("octo"), {"-t", "flac", "-b", "32f"}), "FLAC holds 16- or 24-bit"},
        {{"render", plugin("octo"), song_, "-o", path("out.mp3")}, "from its extension"},
        {{"render", plugin("octo"), song_, "-o", path("absent/out.wav")}, "cannot create"},
        {{"render", plugin("octo"), song_, "-o", song_, "-t", "wav"}, "refusing to write over"},
        {{"info", path("notlib.so")}, "not a loadable shared library"},
        {{"frobnicate"}, "frobnicate"},
    };
    for (const Case& c : cases) {
        const KytRun run = kyt(c.args);
        // command joins the arguments only so that a failing case can be named in the messages.
        std::string command;
        for (const std::string& arg : c.args)
            command += arg + " ";
        // Every failure must exit non-zero with a single "kyt: " line on standard error and
        // nothing on standard output. It must also leave no file besides the inputs, which catches
        // a partly written out.wav.
        EXPECT_NE(run.status, 0) << command;
        EXPECT_TRUE(isOneLine(run.err)) << command << "\n" << run.err;
        EXPECT_TRUE(contains(run.err, "kyt: ") && contains(run.err, c.reason))
            << command << "\nexpected \"" << c.reason << "\" in: " << run.err;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(filesBesides(inputs), std::vector<std::string>{}) << command;
    }
}

// Where the last of a module's segments ends: dlopen maps no byte past it.
std::size_t segmentsEnd(const std::string& module) {
    // The header is copied out of the string rather than read through a struct pointer. The module
    // must be at least one full header long.
    Elf64_Ehdr header;
    std::memcpy(&header, module.data(), sizeof header);
    std::size_t end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        // Program headers start at e_phoff as fixed-size entries, so entry i lies i *
        // sizeof(Elf64_Phdr) bytes further on.
        std::memcpy(&segment, module.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // Each segment's file bytes end at p_offset + p_filesz. For example, a segment at 0x1000
        // with 0x200 bytes ends at 0x1200, and the largest such end wins.
        end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

// dlopen trusts a module's headers and dies of SIGBUS on a page past the end of a cut copy.
TEST_F(KytTest, TruncatedOrForeignModulesAreRefusedInOneLine) {
    const std::string module = readWhole(plugin("octo"));
    const std::size_t end = segmentsEnd(module);
    // With more than 4000 bytes of segments, the 1000-byte cut and the half-way cut both fall
    // short of the end, so every truncated case below loses mapped bytes.
    ASSERT_GT(end, 4000u);
    // Cut where nothing is mapped (section headers, debug information), it still loads.
    ASSERT_EQ(kyt({"info", write("whole.so", module.substr(0, end))}).status, 0);
    struct Case {
        std::string bytes;
        const char* reason;
    };
    // patched overwrites bytes at a byte offset in a fresh copy, so module stays intact for the
    // next case.
    const auto patched = [&module](std::size_t at, std::initializer_list<char> bytes) {
        std::string copy = module;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        return copy;
    };
    // By the ELF standard, byte 4 is the class (1 means 32-bit) and bytes 16-17 are the type (2
    // means an executable). Bytes 18-19 are the machine, little-endian, so 0xB7 followed by 0
    // reads as 183. A 40-byte copy is shorter than the 64-byte header.
    const Case cases[] = {
        {module.substr(0, 1000), "truncated"},
        {module.substr(0, end / 2), "truncated"},
        {module.substr(0, end - 1), "truncated"},
        {module.substr(0, 40), "no ELF header"},
        {patched(4, {1}), "not a 64-bit library"},
        {patched(18, {'\xB7', 0}), "built for another processor: ELF machine 183"},
        {patched(16, {2, 0}), "not a shared object"},
    };
    for (const Case& c : cases) {
        const std::string copy = write("copy.so", c.bytes);
        // Each broken copy is tried with both info and render. Both must exit with exactly 1 and
        // name copy.so as not loadable, with the specific reason in parentheses.
        for (const char* command : {"info", "render"}) {
            std::vector<std::string> args = {command, copy};
            if (std::string(command) == "render")
                args.insert(args.end(), {song_, "-o", path("out.wav")});
            const KytRun run = kyt(args);
            EXPECT_EQ(run.status, 1)
                << command << " " << c.reason << " (" << c.bytes.size() << " bytes)";
            EXPECT_TRUE(isOneLine(run.err) &&
                        contains(run.err, "copy.so: not a loadable shared library (") &&
                        contains(run.err, c.reason))
                << run.err;
        }
    }
    // Every case overwrites copy.so in turn, and no refused render may leave out.wav behind.
    EXPECT_EQ(filesBesides({"song.mid", "copy.so", "whole.so"}), std::vector<std::string>{});
}

// Usage errors exit with 2, apart from the loading failures above that exit with 1. Each hint
// points at the help of the command typed, except a bad program number, which points at kyt info
// for that plug-in.
TEST_F(KytTest, UsageErrorsExitTwoAndPointAtTheHelp) {
    struct Case {
        std::vector<std::string> args;
        std::string hint;
    };
    const std::string out = path("out.wav");
    // Among the refusals: --gain cannot be combined with --normalize, a bare "-" cannot serve as
    // both the song and the state, and a rate of 44.1 is refused while 44.1k is accepted below.
    const Case cases[] = {
        {{"frobnicate"}, "(see `kyt --help`)"},
        {{}, "(see `kyt --help`)"},
        {{"render", plugin("octo"), song_, "-o", out, "--frobnicate"}, "(see `kyt render --help`)"},
        {{"render", plugin("octo"), song_, "-o", out, "--tail", "soon"},
         "(see `kyt render --help`)"},
        {{"render", plugin("octo"), song_, "-o", out, "-r", "44.1"}, "(see `kyt render --help`)"},
        {{"render", plugin("octo"), song_, "-o", out, "--gain", "-6", "--normalize"},
         "(see `kyt render --help`)"},
        {{"render", plugin("octo"), song_, "-o", out, "--normalize=3"},
         "--normalize=3: expected a peak from -60 to 0 dBFS (see `kyt render --help`)"},
        {{"render", plugin("octo"), "-", "-o", out, "--state", "-"}, "(see `kyt render --help`)"},
        {{"render", plugin("octo"), song_, "-o", out, "--program", "9"},
         "(see `kyt info " + plugin("octo") + "`)"},
        {{"note", plugin("octo"), "-o", out, "--length", "0"}, "(see `kyt note --help`)"},
        {{"state", "export"}, "(see `kyt state export --help`)"},
        {{"state"}, "(see `kyt state --help`)"},
        {{"info"}, "(see `kyt info --help`)"},
        {{"editor", plugin("octo"), "--after", "5"}, "(see `kyt editor --help`)"},
    };
    for (const Case& c : cases) {
        const KytRun run = kyt(c.args);
        const std::string command = c.args.empty() ? "kyt" : c.args[0];
        EXPECT_EQ(run.status, 2) << command << ": " << run.err;
        EXPECT_TRUE(isOneLine(run.err) && contains(run.err, c.hint)) << run.err;
    }
    EXPECT_EQ(filesBesides({"song.mid"}), std::vector<std::string>{});

    // Rates as people write them.
    ASSERT_EQ(kyt({"render", plugin("octo"), song_, "-o", out, "-r", "44.1k"}).status, 0);
    // "44.1k" is read as 44.1 thousand, which is 44100 Hz.
    EXPECT_EQ(readAudio(out).sampleRate, 44100);
    const KytRun version = kyt({"--version"});
    EXPECT_EQ(version.status, 0);
    // An rfind at position 0 tests only whether the version text starts with "kyt ".
    EXPECT_EQ(version.out.rfind("kyt ", 0), 0u) << version.out;
}

TEST_F(KytTest, DashMeansStandardInputAndOutput) {
    // The last argument of runKyt names a file fed to standard input, here the song that "-"
    // reads.
    const KytRun rendered =
        runKyt({"render", plugin("octo"), "-", "-o", path("in.wav"), "--tail", "0"}, dir_, {},
               StandardOutput::Pipe, {}, song_);
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    // With --tail 0 the output holds exactly the song's length, kSongSeconds at 48000 frames a
    // second, and nothing more.
    EXPECT_EQ(readAudio(path("in.wav")).frames(), frameAt(kSongSeconds, 48000));

    // KYT_TEST_CHATTY makes the plug-in print, yet exporting to "-" must still put exactly the 20
    // state bytes on standard output.
    const KytRun exported = kyt({"state", "export", plugin("octo"), "-"}, {"KYT_TEST_CHATTY=1"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_EQ(exported.out.size(), 20u) << "the plug-in's chatter goes to standard error";
    EXPECT_EQ(exported.out.substr(0, 4), "TSTB");
    // The piped bytes are saved to a file and fed back through standard input, to state import and
    // to render --state alike.
    const std::string state = write("piped.state", exported.out);
    for (const char* command : {"import", "render"}) {
        std::vector<std::string> args = {"state", "import", plugin("octo"), "-"};
        if (std::string(command) == "render")
            args = {"render", plugin("octo"), song_, "--state", "-", "-o", path("s.wav")};
        const KytRun run = runKyt(args, dir_, {}, StandardOutput::Pipe, {}, state);
        EXPECT_EQ(run.status, 0) << command << ": " << run.err;
    }
    // Reading the state from "-" is reported on standard error as coming from standard input.
    EXPECT_TRUE(contains(
        runKyt({"state", "import", plugin("octo"), "-"}, dir_, {}, StandardOutput::Pipe, {}, state)
            .err,
        "from standard input"));
}

TEST_F(KytTest, QuietSilencesEveryReport) {
    const std::string file = path("q.state");
    // The export runs first so that the import finds its file; with -q, each command must succeed
    // and leave standard error empty.
    for (const auto& args :
         {std::vector<std::string>{"state", "export", plugin("octo"), file, "-q"},
          std::vector<std::string>{"state", "import", plugin("octo"), file, "-q"},
          std::vector<std::string>{"info", plugin("octo"), "-q"}}) {
        const KytRun run = kyt(args);
        EXPECT_EQ(run.status, 0) << args[1] << ": " << run.err;
        EXPECT_EQ(run.err, "") << args[1];
    }
}

// Whatever a plug-in prints cannot end up in what kyt prints for scripts.
TEST_F(KytTest, InfoOutputIsKytsOwn) {
    // Even with a chatty plug-in, standard output must start with the JSON, and standard error
    // must hold the plug-in's line and nothing from kyt itself.
    const KytRun run = kyt({"info", plugin("octo"), "--json"}, {"KYT_TEST_CHATTY=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.front(), '{') << run.out.substr(0, 40);
    EXPECT_EQ(run.err, "chatter from the plug-in\n");
}

// Ctrl-C in the middle of a long render: the plug-in is closed, no file is left, and kyt ends
// as an interrupted program does, 128 + the signal's number.
TEST_F(KytTest, InterruptEndsWith128PlusTheSignalAndNoFile) {
    using smf::Track;
    // An hour at 120 beats a minute, in one-frame render calls: far longer than the test waits.
    const std::string hour =
        write("hour.mid", smf::file(0, 480, {Track{}.at(0, {0x90, 60, 64}).end(480 * 7200)}));
    // Both signals must be handled alike: SIGINT is 2 and SIGTERM is 15, so kyt must exit with 130
    // and 143.
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::string trace = path("trace.txt");
        // The previous round's trace is removed so that the wait below sees only this child's
        // render.
        std::filesystem::remove(trace);
        const pid_t child = ::fork();
        // In the child, standard error is pointed at err.txt before execKyt replaces the process.
        if (child == 0) {
            const int err = ::open(path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, STDERR_FILENO);
            execKyt({"render", plugin("octo"), hour, "-o", path("out.wav"), "--block", "1"},
                    {"KYT_TEST_TRACE=" + trace});
        }
        ASSERT_GT(child, 0);
        // Wait until it renders, then interrupt it.
        for (int i = 0; i < 500 && readWhole(trace).find("render 1") == std::string::npos; ++i)
            ::usleep(10000);
        // The wait gives up after 500 polls of 10 ms, five seconds, without a first render call.
        ASSERT_NE(readWhole(trace).find("render 1"), std::string::npos);
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        // kyt must catch the signal and exit on its own; dying of the signal fails here, before
        // the status is checked.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(readWhole(path("err.txt")), "kyt: interrupted\n");
        // After the interrupt, the plug-in must be deactivated and then closed, in that order.
        EXPECT_TRUE(contains(readWhole(trace), "deactivate\nclose\n")) << readWhole(trace);
        // Rendering began on out.wav, so this check proves that the interrupted render removed it.
        EXPECT_EQ(filesBesides({"song.mid", "hour.mid", "trace.txt", "err.txt"}),
                  std::vector<std::string>{});
    }
}

} // namespace
} // namespace kyttest
