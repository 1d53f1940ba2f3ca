// kyt render, run as a user would: timing, routing, files, streams, tails and the host's
// order of requests, measured through the test plug-in.
#include "tests/kyt/KytFixture.h"

#include <sstream>

namespace kyttest {
namespace {

// Every sample against the song's expected levels, so one frame early or late fails.
void expectSongAudio(const Audio& audio, std::uint32_t rate, float scale = 1.0f) {
    // The comparison is exact, against scale times the fixture's expected level, and it returns at
    // the first mismatch, so a shifted event reports one frame rather than every frame after it.
    ASSERT_EQ(audio.channels, 2);
    for (std::size_t f = 0; f < audio.frames(); ++f)
        for (int c = 0; c < 2; ++c)
            if (audio.at(f, c) != expectedLevel(f, c, rate) * scale) {
                ADD_FAILURE() << "frame " << f << " channel " << c << ": " << audio.at(f, c)
                              << ", expected " << expectedLevel(f, c, rate) * scale;
                return;
            }
}

// The cases cover block sizes from 1 up to 8192 and rates from 22050 to 192000, so events land
// both inside blocks and on their edges.
TEST_F(KytTest, RendersEveryEventOnItsExactFrameAtAnyRateAndBlockSize) {
    struct Case {
        std::uint32_t rate;
        std::uint32_t block;
    };
    for (const Case c : {Case{48000, 64}, Case{44100, 1000}, Case{22050, 1}, Case{192000, 8192}}) {
        const KytRun run =
            kyt({"render", plugin("octo"), song_, "-o", path("out.wav"), "-r",
                 std::to_string(c.rate), "--block", std::to_string(c.block), "--tail", "0.25"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "") << "stderr is no terminal, so no progress";
        const Audio audio = readAudio(path("out.wav"));
        EXPECT_EQ(audio.format, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT);
        EXPECT_EQ(audio.sampleRate, static_cast<int>(c.rate));
        // The expected length is the song at this rate plus the 0.25 s tail, rounded to the
        // nearest frame: at 44100 Hz the tail adds 11025 frames.
        EXPECT_EQ(audio.frames(), frameAt(kSongSeconds, c.rate) +
                                      static_cast<std::uint64_t>(std::llround(0.25 * c.rate)));
        // The trace labels failures reported inside expectSongAudio, whose own messages do not say
        // which rate and block size were running.
        SCOPED_TRACE("rate " + std::to_string(c.rate) + " block " + std::to_string(c.block));
        expectSongAudio(audio, c.rate);
    }
}

// --outputs all writes one channel for each plug-in output, eight here; at the probe frame only
// outputs 0 and 3 carry a note, and every other output must be exactly silent.
TEST_F(KytTest, WritesEveryOutputOrMixesPairsToStereo) {
    ASSERT_EQ(kyt({"render", plugin("octo"), song_, "-o", path("all.wav"), "--outputs", "all",
                   "--tail", "0"})
                  .status,
              0);
    const Audio all = readAudio(path("all.wav"));
    ASSERT_EQ(all.channels, 8);
    const std::uint32_t rate = 48000;
    ASSERT_EQ(all.frames(), frameAt(kSongSeconds, rate));
    const std::uint64_t probe = frameAt(0.6, rate); // both notes sound
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(all.at(probe, c), (c == 0 || c == 3) ? kNoteLevel : 0.0f) << "output " << c;

    // A stereo plug-in's two outputs are the file's two channels.
    ASSERT_EQ(
        kyt({"render", plugin("stereo"), song_, "-o", path("stereo.wav"), "--tail", "0"}).status,
        0);
    const Audio stereo = readAudio(path("stereo.wav"));
    ASSERT_EQ(stereo.channels, 2);
    EXPECT_EQ(stereo.at(probe, 0), kNoteLevel);
    EXPECT_EQ(stereo.at(probe, 1), kNoteLevel); // channel 3 lands on output 3 mod 2 = 1
}

TEST_F(KytTest, WritesEachFileTypeAndSampleFormat) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int format;
    };
    // The extension picks the container without regard to case (c.WAV). -t overrides an extension
    // kyt does not know, and -b chooses the PCM depth. The defaults are WAVEX float for WAV and
    // 24-bit PCM for FLAC.
    const Case cases[] = {
        {"a.wav", {"-b", "16"}, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"b.wav", {"-b", "24"}, SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"c.WAV", {}, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT},
        {"d.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {"e.flac", {"-b", "16"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"f.out", {"-t", "flac"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render",     plugin("octo"), song_, "-o",
                                         path(c.name), "--tail",       "0"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const KytRun run = kyt(args);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const Audio audio = readAudio(path(c.name));
        EXPECT_EQ(audio.format, c.format) << c.name;
        SCOPED_TRACE(c.name);
        expectSongAudio(audio, 48000);
    }
    // Raw: interleaved samples and nothing else.
    ASSERT_EQ(kyt({"render", plugin("octo"), song_, "-o", path("g.raw"), "--tail", "0", "-b", "16"})
                  .status,
              0);
    // 16-bit stereo raw is frames × 2 channels × 2 bytes, so even one header byte would change the
    // size.
    EXPECT_EQ(readWhole(path("g.raw")).size(), frameAt(kSongSeconds, 48000) * 2 * 2);
}

// Each format is rendered twice to the same path with the automatic tail, and both files must
// match byte for byte.
TEST_F(KytTest, SameCommandWritesIdenticalBytes) {
    for (const char* name : {"x.wav", "x.flac"}) {
        const std::vector<std::string> args = {"render", plugin("octo"), song_, "-o", path(name)};
        ASSERT_EQ(kyt(args).status, 0);
        const std::string first = readWhole(path(name));
        ASSERT_EQ(kyt(args).status, 0);
        EXPECT_EQ(readWhole(path(name)), first) << name;
    }
}

TEST_F(KytTest, StreamsToStandardOutput) {
    ASSERT_EQ(kyt({"render", plugin("octo"), song_, "-o", path("file.wav"), "--tail", "0"}).status,
              0);
    const std::string file = readWhole(path("file.wav"));

    // Into a pipe: a WAV header that stands for "until the data ends", then the samples, and
    // nothing the plug-in prints.
    const KytRun piped =
        kyt({"render", plugin("octo"), song_, "-o", "-", "--tail", "0"}, {"KYT_TEST_CHATTY=1"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.substr(0, 4), "RIFF");
    EXPECT_EQ(piped.err, "chatter from the plug-in\n");
    // The streamed bytes are saved and decoded like any other file, which checks that the
    // open-ended header still yields the song's exact frame count.
    write("piped.wav", piped.out);
    const Audio audio = readAudio(path("piped.wav"));
    EXPECT_EQ(audio.frames(), frameAt(kSongSeconds, 48000));
    expectSongAudio(audio, 48000);

    // Into a file: the same bytes as -o FILE.
    const KytRun redirected = runKyt({"render", plugin("octo"), song_, "-o", "-", "--tail", "0"},
                                     dir_, {}, StandardOutput::File, path("redirected.wav"));
    ASSERT_EQ(redirected.status, 0) << redirected.err;
    EXPECT_EQ(readWhole(path("redirected.wav")), file);
}

TEST_F(KytTest, AutoTailEndsOneQuietSecondAfterTheSongAndReleasesHeldNotes) {
    // With no --tail, the automatic tail adds one second after kSongSeconds, since the song
    // releases all its notes.
    const KytRun run = kyt({"render", plugin("octo"), song_, "-o", path("auto.wav")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readAudio(path("auto.wav")).frames(), frameAt(kSongSeconds + 1.0, 48000));

    // A note never released sounds until the song's end (0.5 s), then dies away.
    using smf::Track;
    const std::string hanging =
        write("hanging.mid", smf::file(0, 480, {Track{}.at(0, {0x90, 60, 64}).end(480)}));
    ASSERT_EQ(kyt({"render", plugin("octo"), hanging, "-o", path("hanging.wav")}).status, 0);
    const Audio audio = readAudio(path("hanging.wav"));
    // 1.5 s is the song's 0.5 s plus the one quiet second; the note must stop on the very frame
    // where the song ends.
    ASSERT_EQ(audio.frames(), frameAt(1.5, 48000));
    EXPECT_EQ(audio.at(frameAt(0.5, 48000) - 1, 0), kNoteLevel);
    EXPECT_EQ(audio.at(frameAt(0.5, 48000), 0), 0.0f);
}

TEST_F(KytTest, ReportsClippingWithItsPeak) {
    using smf::Track;
    Track loud;
    for (std::uint8_t key = 60; key < 68; ++key)
        loud.at(0, {0x90, key, 127}); // 8 × 127 / 256 = 3.96875
    const std::string song = write("loud.mid", smf::file(0, 480, {loud.end(480)}));
    struct Case {
        const char* bits;
        const char* fate;
        float peakInFile;
    };
    // Both depths report the same unscaled peak, 20 × log10(3.96875) ≈ +12.0 dBFS; only the float
    // file keeps it, while 16-bit PCM clamps it to 1.0.
    for (const Case c : {Case{"32f", "kept in the float file", 3.96875f},
                         Case{"16", "clipped in the file", 1.0f}}) {
        const KytRun run = kyt(
            {"render", plugin("octo"), song, "-o", path("loud.wav"), "-b", c.bits, "--tail", "0"});
        ASSERT_EQ(run.status, 0) << run.err;
        // The whole clipping report, including where the peak ends up, must fit on one line of
        // standard error.
        EXPECT_TRUE(isOneLine(run.err)) << run.err;
        EXPECT_NE(run.err.find("clipping: peak 3.969 (+12.0 dBFS) at 0:00.000 on channel 1"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.fate), std::string::npos) << run.err;
        const Audio audio = readAudio(path("loud.wav"));
        ASSERT_GT(audio.frames(), 0u);
        EXPECT_NEAR(audio.at(0, 0), c.peakInFile, 1e-4) << c.bits;
    }
}

TEST_F(KytTest, SettingsStateAndProgramReachThePluginBeforeAudio) {
    const std::string state = write(
        "gain-quarter.state", std::vector<std::uint8_t>{'T',  'S',  'T', 'B', 2, 0, 0, 0, 0, 0,
                                                        0x80, 0x3E, 0,   0,   0, 0, 0, 0, 0, 0});
    struct Case {
        std::vector<std::string> options;
        float scale;
    };
    // The scale is twice the gain parameter 0 ends up at, so its default is 0.5. The state's 0.25
    // gives 0.5, and 0.75 set after loading the state gives 1.5, which shows --set overrides the
    // state and not the other way round.
    const Case cases[] = {
        {{}, 1.0f},
        {{"--set", "0=1"}, 2.0f},
        {{"--state", state}, 0.5f},                    // the state's gain is 0.25
        {{"--state", state, "--set", "0=0.75"}, 1.5f}, // settings come after the state
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render",      plugin("octo"), song_, "-o",
                                         path("s.wav"), "--tail",       "0"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(kyt(args).status, 0);
        SCOPED_TRACE(c.scale);
        expectSongAudio(readAudio(path("s.wav")), 48000, c.scale);
    }
}

TEST_F(KytTest, DrivesThePluginInTheOrderOfARealHost) {
    const std::string trace = path("trace.txt");
    const KytRun run = kyt({"render", plugin("octo"), song_, "-o", path("t.wav"), "--block", "64",
                            "--program", "2", "--tail", "0"},
                           {"KYT_TEST_TRACE=" + trace});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> got = lines(readWhole(trace));
    ASSERT_GE(got.size(), 8u);
    // Set-up order before any audio: rate, block size, then the program, then activation carrying
    // the host's values.
    const std::vector<std::string> start = {
        "open", "rate 48000", "block 64", "program 2",
        "activate host-rate 48000 host-block 64 midi 1 resize 0"};
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 5), start);
    EXPECT_EQ(got[got.size() - 2], "deactivate");
    EXPECT_EQ(got.back(), "close");
    int events = 0;
    bool rendered = false;
    // Between the five set-up lines and the closing two, only event deliveries and 64-frame
    // renders may appear; i + 2 < size stops the loop before deactivate and close.
    for (std::size_t i = 5; i + 2 < got.size(); ++i) {
        // rfind(prefix, 0) == 0 tests for a prefix, and substr(7) skips "events " to reach the
        // count.
        if (got[i].rfind("events ", 0) == 0)
            events += std::stoi(got[i].substr(7));
        else if (got[i] == "render 64")
            rendered = true;
        else
            ADD_FAILURE() << "unexpected request while playing: " << got[i];
    }
    EXPECT_TRUE(rendered);
    EXPECT_EQ(events, 4); // each event once, none lost, none late
}

TEST_F(KytTest, ProgramChangesAlsoSelectThePluginsProgramBeforeTheirBlock) {
    // Times are deltas in ticks: the note-on at 0, program 1 and the note-off together 480 ticks
    // later, and program 7 after another 480.
    const std::string song =
        write("programs.mid",
              smf::file(0, 480,
                        {smf::Track{}
                             .at(0, {0x90, 60, 100})
                             .at(480, {0xC0, 1})
                             .at(0, {0x80, 60, 0})
                             .at(480, {0xC0, 7}) // sent as is: the plug-in judges its range
                             .end()}));
    const std::string trace = path("trace.txt");
    const KytRun run = kyt({"render", plugin("octo"), song, "-o", path("p.wav"), "--tail", "0"},
                           {"KYT_TEST_TRACE=" + trace});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> got = lines(readWhole(trace));
    std::vector<std::string> programsAndEvents;
    for (const std::string& line : got)
        if (line.rfind("program ", 0) == 0 || line.rfind("events ", 0) == 0)
            programsAndEvents.push_back(line);
    // Each program change is requested before the block it falls in and is also delivered as an
    // event; the "events 2" is program 1 together with the note-off.
    EXPECT_EQ(programsAndEvents, (std::vector<std::string>{"events 1", "program 1", "events 2",
                                                           "program 7", "events 1"}));
}

} // namespace
} // namespace kyttest
