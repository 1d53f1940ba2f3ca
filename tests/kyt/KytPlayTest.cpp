// kyt play against a private JACK server with the dummy driver: notes sent by a client of the
// test's own are heard on the right outputs at their frames and stop at their release, with no
// xrun; the default connections; ending by signal (notes released, state saved) and by closing
// the editor's window; the errors a user meets.
// GoogleTest (through KytEditorSession.h) before Xlib, whose macros (None, Bool) would break it.
#include "tests/kyt/JackPeers.h"
#include "tests/kyt/JackServer.h"
#include "tests/kyt/KytEditorSession.h"

#include <cmath>
#include <csignal>
#include <cstring>
#include <optional>

namespace kyttest {
namespace {

constexpr std::uint32_t kRate = JackServer::kRate;

JackServer* jack = nullptr;

void startJack() {
    if (jack == nullptr)
        jack = new JackServer;
}
void stopJack() {
    delete jack;
    jack = nullptr;
}

std::vector<std::string> playArgs(const std::string& plugin, std::vector<std::string> options) {
    std::vector<std::string> args = {"play",    plugin,
                                     "--midi",  std::string(JackPeers::kSender) + ":midi_out",
                                     "--audio", std::string(JackPeers::kRecorder) + ":in_[0-9]+"};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// Waits until kyt has said it plays, or has ended.
bool waitUntilPlaying(KytChild& child, const std::string& errPath) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (child.running() && std::chrono::steady_clock::now() < deadline) {
        if (contains(readWhole(errPath), "Playing "))
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The first frame at which x is not expected, or -1.
long firstMismatch(const std::vector<float>& x, float level, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t f = 0; f < x.size(); ++f)
        if (x[f] != (f >= from && f < to ? level : 0.0f))
            return static_cast<long>(f);
    return -1;
}

// The fundamental from the autocorrelation of [begin, end): the shortest lag within 2% of the
// best match, so that a tone rich in harmonics is not taken an octave low. Frames lost to an
// xrun are left out.
double fundamental(const std::vector<float>& x, std::size_t begin, std::size_t end) {
    const std::size_t shortest = kRate / 2000, longest = kRate / 40;
    std::vector<double> match(longest + 1, 0.0);
    double best = 0.0;
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        double sum = 0.0, energy = 0.0;
        for (std::size_t i = begin; i + lag < end; ++i) {
            if (std::isnan(x[i]) || std::isnan(x[i + lag]))
                continue; // lost to an xrun
            sum += static_cast<double>(x[i]) * x[i + lag];
            energy += static_cast<double>(x[i + lag]) * x[i + lag];
        }
        match[lag] = energy > 0.0 ? sum / energy : 0.0;
        best = std::max(best, match[lag]);
    }
    for (std::size_t lag = shortest + 1; lag < longest; ++lag)
        if (match[lag] >= 0.98 * best && match[lag] >= match[lag - 1] &&
            match[lag] >= match[lag + 1]) {
            // Between frames: the vertex of the parabola through the peak and its neighbours.
            const double a = match[lag - 1], b = match[lag], c = match[lag + 1];
            const double shift = (a - c) / (2.0 * (a - 2.0 * b + c));
            return kRate / (static_cast<double>(lag) + (std::isfinite(shift) ? shift : 0.0));
        }
    return 0.0;
}

float peakOf(const std::vector<float>& x, std::size_t begin, std::size_t end) {
    float peak = 0.0f;
    for (std::size_t i = begin; i < end && i < x.size(); ++i)
        if (!std::isnan(x[i]))
            peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

class KytPlayTest : public KytTest {
protected:
    static void SetUpTestSuite() { startJack(); }
    static void TearDownTestSuite() { stopJack(); }
    void SetUp() override {
        KytTest::SetUp();
        if (!jack->ready())
            GTEST_SKIP() << "jackd with the dummy driver could not be started";
    }
    std::string err() const { return path("err.txt"); }
};

// Under AddressSanitizer every period costs several times more and the dummy server, without
// real-time scheduling, misses periods; what a missed period leaves in the recording says nothing
// about kyt. So only the normal build is held to a frame-exact recording without xruns; the
// sanitizer build still plays the whole scenario.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kRealTimeHeld = false;
#else
constexpr bool kRealTimeHeld = true;
#endif

// Channel 2 sounds on output 2 and channel 6 on output 6 of the 8-output test plug-in, each from
// the frame its note-on was sent on to the frame of its release, over three seconds of 256-frame
// periods without an xrun. Ctrl-C then releases every channel's notes and exits 130.
//
// A loaded machine misses periods whatever kyt does (the server wakes late), and a missed period
// drops the sender's events in it; kyt must then say so. The scenario is played again, up to five
// times, until a run has no xrun: only such a recording is judged frame by frame.
TEST_F(KytPlayTest, NotesSoundOnTheirOutputsFromTheirFramesUntilTheirRelease) {
    constexpr std::uint32_t kFrames = 3 * kRate;
    constexpr int kAttempts = 5;
    const std::vector<TimedMidi> notes = {{4837, {0x91, 60, 64}},
                                          {9000, {0x95, 67, 128 / 2}},
                                          {14405, {0x81, 60, 0}},
                                          {100000, {0x85, 67, 0}}};
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        JackPeers peers(8, kFrames, notes);
        ASSERT_TRUE(peers.ready());
        const std::string events = path("events-" + std::to_string(attempt));
        KytChild child(playArgs(plugin("octo"), {}),
                       {jack->environment(), "KYT_TEST_EVENTS=" + events}, err());
        ASSERT_TRUE(waitUntilPlaying(child, err())) << readWhole(err());
        EXPECT_TRUE(contains(readWhole(err()), "as JACK client kyt_test_octo (48000 Hz, 256-frame "
                                               "periods): MIDI from kyt-test-sender:midi_out; "
                                               "audio to kyt-test-recorder:in_1, "))
            << readWhole(err());
        peers.start();
        ASSERT_TRUE(peers.waitUntilRecorded(10s));
        ::kill(child.pid(), SIGINT);
        EXPECT_EQ(child.waitForExit(5s), 130) << readWhole(err());

        // kyt counts the periods missed over its whole run, the recorder only while it records.
        const bool kytMissed = contains(readWhole(err()), "xrun");
        if (peers.xruns() > 0) {
            EXPECT_TRUE(kytMissed) << readWhole(err());
        }
        const bool judged = kRealTimeHeld && peers.xruns() == 0 && !kytMissed;
        if (judged) {
            EXPECT_EQ(firstMismatch(peers.channel(1), 0.25f, 4837, 14405), -1);
            EXPECT_EQ(firstMismatch(peers.channel(5), 0.25f, 9000, 100000), -1);
            for (std::size_t o : {0, 2, 3, 4, 6, 7})
                EXPECT_EQ(firstMismatch(peers.channel(o), 0.0f, 0, 0), -1) << "output " << o + 1;
        }
        const std::string log = readWhole(events);
        for (int channel = 0; channel < 16; ++channel) {
            char line[32];
            std::snprintf(line, sizeof line, "B%X 123 0\n", channel);
            EXPECT_TRUE(contains(log, line)) << line;
        }
        if (judged || !kRealTimeHeld)
            return;
    }
    GTEST_SKIP() << "the server missed periods in each of " << kAttempts
                 << " runs: this machine is too loaded to judge timing";
}

// By default the outputs go to the first hardware playback pair only and every hardware MIDI
// input comes in (the dummy driver has none). SIGTERM saves the state and exits 143.
TEST_F(KytPlayTest, ConnectsTheFirstPlaybackPairAndSavesTheStateOnSigterm) {
    JackPeers peers(0, 1, {});
    ASSERT_TRUE(peers.ready());
    const std::string saved = path("saved.state");
    KytChild child(
        {"play", plugin("octo"), "--name", "octo", "--save-state", saved, "--set", "0=0.25"},
        {jack->environment()}, err());
    ASSERT_TRUE(waitUntilPlaying(child, err())) << readWhole(err());
    EXPECT_TRUE(contains(readWhole(err()), "MIDI from no port yet; audio to system:playback_1, "
                                           "system:playback_2. Ctrl-C to stop."))
        << readWhole(err());
    EXPECT_EQ(peers.connections("octo:Test Out 1"), std::vector<std::string>{"system:playback_1"});
    EXPECT_EQ(peers.connections("octo:Test Out 2"), std::vector<std::string>{"system:playback_2"});
    for (int o = 3; o <= 8; ++o)
        EXPECT_TRUE(peers.connections("octo:Test Out " + std::to_string(o)).empty()) << o;
    EXPECT_TRUE(peers.connections("octo:midi_in").empty());

    ::kill(child.pid(), SIGTERM);
    EXPECT_EQ(child.waitForExit(5s), 143) << readWhole(err());
    EXPECT_TRUE(contains(readWhole(err()), "Saved ")) << readWhole(err());
    // The test plug-in's block: its magic, its program, then Gain as --set left it.
    const std::string block = readWhole(saved);
    ASSERT_GE(block.size(), 12u);
    float gain = 0.0f;
    std::memcpy(&gain, block.data() + 8, sizeof gain);
    EXPECT_EQ(gain, 0.25f);

    KytChild unconnected({"play", plugin("octo"), "--name", "bare", "--no-connect"},
                         {jack->environment()}, err());
    ASSERT_TRUE(waitUntilPlaying(unconnected, err())) << readWhole(err());
    EXPECT_TRUE(peers.connections("bare:Test Out 1").empty());
    ::kill(unconnected.pid(), SIGINT);
    EXPECT_EQ(unconnected.waitForExit(5s), 130);
}

// Tarsk's first part plays A4 live on the first output pair at the pitch `kyt note` renders it
// at offline, and nothing on the others.
TEST_F(KytPlayTest, TarskPlaysTheKeysPitchOnTheFirstPair) {
    constexpr std::uint32_t kFrames = kRate;
    const KytRun offline = kyt({"note", TARSK_PLUGIN, "A4", "--velocity", "100", "--length", "0.5",
                                "-o", path("a4.wav"), "-q"});
    ASSERT_EQ(offline.status, 0) << offline.err;
    const Audio rendered = readAudio(path("a4.wav"));
    std::vector<float> left(rendered.frames());
    for (std::size_t f = 0; f < left.size(); ++f)
        left[f] = rendered.at(f, 0);
    const double pitch = fundamental(left, kRate / 10, kRate / 2);
    ASSERT_GT(pitch, 100.0);

    JackPeers peers(8, kFrames, {{100, {0x90, 69, 100}}, {100 + kRate / 2, {0x80, 69, 0}}});
    ASSERT_TRUE(peers.ready());
    KytChild child(playArgs(TARSK_PLUGIN, {"-q"}), {jack->environment()}, err());
    // Quiet: no line to wait for; kyt connects once it plays.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (peers.connections("kyt-test-recorder:in_1").empty() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    peers.start();
    ASSERT_TRUE(peers.waitUntilRecorded(10s));
    for (std::size_t o = 0; o < 2; ++o) {
        EXPECT_GT(peakOf(peers.channel(o), 0, kRate / 2), 0.05f) << o;
        EXPECT_NEAR(fundamental(peers.channel(o), kRate / 10 + 100, kRate / 2 + 100), pitch,
                    pitch * 0.002)
            << o;
    }
    for (std::size_t o = 2; o < 8; ++o)
        EXPECT_EQ(peakOf(peers.channel(o), 0, kFrames), 0.0f) << "output " << o + 1;
    ::kill(child.pid(), SIGINT);
    EXPECT_EQ(child.waitForExit(5s), 130);
    EXPECT_EQ(readWhole(err()), "");
}

TEST_F(KytPlayTest, EachFailureIsOneLineAndEndsKyt) {
    struct Case {
        std::vector<std::string> args;
        std::string environment;
        std::string message;
    };
    const Case cases[] = {
        {{"play", plugin("octo")},
         "JACK_DEFAULT_SERVER=kyt-test-no-such-server",
         "kyt: no JACK server is running (start one with `jackd -d alsa -X seq`, or run kyt under "
         "PipeWire with `pw-jack`)\n"},
        {{"play", plugin("octo"), "--midi", "nosuch:port"},
         jack->environment(),
         "kyt: no JACK MIDI output port is named or matches nosuch:port (jack_lsp -t lists "
         "them)\n"},
        {{"play", plugin("octo"), "--audio", "system:capture_.*"},
         jack->environment(),
         "kyt: no JACK audio input port is named or matches system:capture_.* (jack_lsp -t "
         "lists them)\n"},
        {{"play", path("missing.so")}, jack->environment(), "missing.so"},
        {{"play", plugin("badmagic")}, jack->environment(), "not a Kyt effect record"},
        {{"play", plugin("octo"), "--name", "a:b"}, jack->environment(), "no colon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const KytRun run = kyt(c.args, {c.environment});
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(isOneLine(run.err)) << run.err;
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
    }
}

class KytPlayEditorTest : public KytEditorSession {
protected:
    static void SetUpTestSuite() {
        KytEditorSession::SetUpTestSuite();
        startJack();
    }
    static void TearDownTestSuite() {
        stopJack();
        KytEditorSession::TearDownTestSuite();
    }
    void SetUp() override {
        KytEditorSession::SetUp();
        if (!IsSkipped() && !jack->ready())
            GTEST_SKIP() << "jackd with the dummy driver could not be started";
    }
};

// Ostrel plays while its editor is open, and a drag on its Volume knob changes how loud the same
// note plays; closing the window through the window manager ends play with status 0.
TEST_F(KytPlayEditorTest, TheEditorRunsWhileNotesPlayAndClosingItEndsPlay) {
    const std::string errPath = path("err.txt");
    KytChild child({"play", OSTREL_PLUGIN, "--editor", "--no-connect"},
                   {jack->environment(), displayVariable()}, errPath);
    const Window window = waitForWindow("Ostrel", child);
    ASSERT_NE(window, 0UL) << readWhole(errPath);
    // One note through clients of the test's own, connected here: its peak.
    const auto notePeak = [] {
        constexpr std::uint32_t kNote = kRate / 2;
        JackPeers peers(1, kNote, {{10, {0x90, 40, 110}}, {kNote - 2000, {0x80, 40, 0}}});
        EXPECT_TRUE(peers.ready());
        EXPECT_EQ(jack_connect(peers.client(), "ostrel:Ostrel 1", "kyt-test-recorder:in_1"), 0);
        EXPECT_EQ(jack_connect(peers.client(), "kyt-test-sender:midi_out", "ostrel:midi_in"), 0);
        peers.start();
        EXPECT_TRUE(peers.waitUntilRecorded(5s));
        return peakOf(peers.channel(0), 0, kNote);
    };
    const float first = notePeak();
    EXPECT_GT(first, 0.01f);
    EXPECT_NEAR(notePeak(), first, first * 0.05f) << "the same note plays alike";

    drag(window, 179 + 14, 209 + 14, 179 + 14, 209 - 150);
    EXPECT_LT(notePeak(), first * 0.7f) << "the knob changed the sound";

    sendDeleteWindow(window);
    EXPECT_EQ(child.waitForExit(10s), 0) << readWhole(errPath);
}

} // namespace
} // namespace kyttest
