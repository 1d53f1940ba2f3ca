// kyt info and kyt state, and every way a command can fail: one line, a non-zero exit, and no
// file left behind.
#include "KytFixture.h"

namespace kyttest {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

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
    EXPECT_TRUE(
        contains(kyt({"info", plugin("octo")}).out,
                 "Flags:          0x00000130 (replacing render, state blocks, instrument)"));
    EXPECT_TRUE(contains(kyt({"info", plugin("stereo")}).out,
                         "Flags:          0x00000110 (replacing render, instrument)"));
    EXPECT_TRUE(contains(kyt({"info", plugin("octo")}).out, "Test Out 8"));
}

TEST_F(KytTest, InfoJsonCarriesTheSameAndTheCallbackActivity) {
    const KytRun run = kyt({"info", plugin("octo"), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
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
    EXPECT_EQ(run.out.front(), '{');
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
}

TEST_F(KytTest, StateTravelsThroughFilesAndIsRefusedWhereItCannot) {
    const std::string file = path("bank.state");
    const KytRun exported = kyt({"state", "export", plugin("octo"), file});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string bytes = readWhole(file);
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(bytes.substr(0, 4), "TSTB");
    const KytRun imported = kyt({"state", "import", plugin("octo"), file});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(contains(imported.err, "accepted 20 bytes")) << imported.err;

    write("junk.state", std::string("not a state block"));
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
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
    EXPECT_EQ(filesBesides({"song.mid", "bank.state", "junk.state"}), std::vector<std::string>{});
}

TEST_F(KytTest, EveryFailureIsOneLineAndLeavesNoFile) {
    smf::Bytes cut = smf::file(0, 96, {smf::Track{}.at(0, {0x90, 60, 100}).end()});
    cut.resize(cut.size() - 3);
    write("cut.mid", cut);
    write("text.mid", std::string("MIDI? no."));
    write("notlib.so", std::string("plain text"));
    write("junk.state", std::string("junk"));
    const std::vector<std::string> inputs = {"song.mid", "cut.mid", "text.mid", "notlib.so",
                                             "junk.state"};
    const std::string out = path("out.wav");

    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const auto render = [&](const std::string& pluginPath, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"render", pluginPath, song_, "-o", out};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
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
        std::string command;
        for (const std::string& arg : c.args)
            command += arg + " ";
        EXPECT_NE(run.status, 0) << command;
        EXPECT_TRUE(isOneLine(run.err)) << command << "\n" << run.err;
        EXPECT_TRUE(contains(run.err, "kyt: ") && contains(run.err, c.reason))
            << command << "\nexpected \"" << c.reason << "\" in: " << run.err;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(filesBesides(inputs), std::vector<std::string>{}) << command;
    }
}

} // namespace
} // namespace kyttest
