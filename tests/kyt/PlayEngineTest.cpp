// kyt play's engine driven in-process as JACK's process callback drives it, against the test
// plug-in: events at their frames within the period, none lost when a period brings more than
// it holds at once, what it skips, silence while it may not render, the release at the end, a
// period size change, and the port names of the outputs.
#include "protocol/host/PluginHost.h"
#include "tests/kyt/KytFixture.h"
#include "tests/kyt/PlayMidi.h"
#include "tools/kyt/PlayEngine.h"
#include "tools/kyt/PortNames.h"

#include <cstdio>
#include <memory>

namespace kyttest {
namespace {

constexpr std::uint32_t kPeriod = 256;
constexpr std::size_t kOutputs = 8;
// Small, so that a test period brings more.
constexpr std::size_t kCapacity = 64;

// The octo test plug-in with its events and requests logged, an engine and 8 output buffers.
class PlayEngineTest : public KytTest {
protected:
    void SetUp() override {
        KytTest::SetUp();
        ::setenv("KYT_TEST_EVENTS", path("events").c_str(), 1);
        ::setenv("KYT_TEST_TRACE", path("trace").c_str(), 1);
        host = std::make_unique<kyt::PluginHost>(plugin("octo"), kyt::HostSettings{48000, kPeriod});
        ::unsetenv("KYT_TEST_EVENTS");
        ::unsetenv("KYT_TEST_TRACE");
        host->open();
        engine = std::make_unique<kyt::PlayEngine>(*host, kPeriod, kCapacity);
        for (std::size_t o = 0; o < kOutputs; ++o)
            pointers[o] = buffers[o].data();
    }
    void TearDown() override {
        engine.reset();
        host.reset();
        KytTest::TearDown();
    }

    void process(const PeriodEvents& midi, std::uint32_t frames = kPeriod) {
        for (auto& buffer : buffers)
            buffer.assign(4096, -1.0f);
        for (std::size_t o = 0; o < kOutputs; ++o)
            pointers[o] = buffers[o].data();
        engine->process(frames, midi, pointers);
    }
    std::vector<std::string> events() const { return lines(readWhole(path("events"))); }
    std::string trace() const { return readWhole(path("trace")); }

    std::unique_ptr<kyt::PluginHost> host;
    std::unique_ptr<kyt::PlayEngine> engine;
    std::vector<float> buffers[kOutputs];
    float* pointers[kOutputs] = {};
};

TEST_F(PlayEngineTest, EventsReachThePluginOnTheirFramesAndSoundFromThere) {
    engine->start();
    PeriodEvents midi;
    midi.add(0, {0x90, 60, 64});
    midi.add(37, {0x91, 62, 64});
    midi.add(37, {0x92, 64, 64});
    midi.add(255, {0x80, 60, 0});
    process(midi);
    PeriodEvents second;
    second.add(3, {0x81, 62, 0});
    process(second);
    // Every event begins a render call of its own (delta 0), at its frame.
    EXPECT_EQ(events(),
              (std::vector<std::string>{"frame 0 delta 0: 90 60 64", "frame 37 delta 0: 91 62 64",
                                        "frame 37 delta 0: 92 64 64", "frame 255 delta 0: 80 60 0",
                                        "frame 259 delta 0: 81 62 0"}));
    EXPECT_EQ(buffers[1][2], 0.25f) << "channel 2 still sounds on output 2";
    EXPECT_EQ(buffers[1][3], 0.0f) << "released on its frame";
    EXPECT_EQ(buffers[2][0], 0.25f);
    EXPECT_EQ(buffers[7][100], 0.0f) << "every output is written";
}

// More events than the engine holds at once: all arrive in order, each on its own frame; a flood
// on one frame beyond what one list carries goes out with the next call.
TEST_F(PlayEngineTest, APeriodWithMoreEventsThanTheWindowLosesNone) {
    engine->start();
    constexpr std::uint32_t kFrames = 2048;
    constexpr std::size_t kSpread = kCapacity * 3 + 5;
    PeriodEvents midi;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < kSpread; ++i) {
        const auto frame = static_cast<std::uint32_t>(i * kFrames / kSpread);
        const auto key = static_cast<std::uint8_t>(i % 128);
        midi.add(frame, {0x90, key, 1});
        expected.push_back("frame " + std::to_string(frame) + " delta 0: 90 " +
                           std::to_string(key) + " 1");
    }
    engine->changeMaxFrames(kFrames);
    process(midi, kFrames);
    std::vector<std::string> got = events();
    EXPECT_EQ(got, expected);

    PeriodEvents flood;
    constexpr std::size_t kFlood = kCapacity * 2 + 40;
    for (std::size_t i = 0; i < kFlood; ++i)
        flood.add(10, {0xB0, 7, static_cast<std::uint8_t>(i % 128)});
    process(flood, kFrames);
    got = events();
    ASSERT_EQ(got.size(), kSpread + kFlood);
    EXPECT_EQ(got[kSpread], "frame 2058 delta 0: B0 7 0");
    EXPECT_EQ(got[kSpread + kCapacity], "frame 2059 delta 0: B0 7 64") << "late, not lost";
    EXPECT_EQ(got.back(), "frame 2060 delta 0: B0 7 39");
}

TEST_F(PlayEngineTest, SystemMessagesAndLongEventsAreSkipped) {
    engine->start();
    PeriodEvents midi;
    midi.add(1, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}); // sysex
    midi.add(2, {0xF8});                               // clock
    midi.add(3, {0x90, 60, 64, 0});                    // four bytes
    midi.add(4, {});
    midi.add(5, {0x40, 1}); // no status byte
    midi.add(6, {0xC0, 2});
    midi.add(7, {0xE0, 0, 64});
    process(midi);
    EXPECT_EQ(events(),
              (std::vector<std::string>{"frame 6 delta 0: C0 2 0", "frame 7 delta 0: E0 0 64"}));
    EXPECT_TRUE(contains(trace(), "program 2")) << "a program change also selects the program";
}

TEST_F(PlayEngineTest, WritesSilenceAndTakesNoEventsBeforeStart) {
    PeriodEvents midi;
    midi.add(0, {0x90, 60, 64});
    process(midi);
    for (std::size_t o = 0; o < kOutputs; ++o)
        EXPECT_EQ(buffers[o][kPeriod - 1], 0.0f) << o;
    EXPECT_EQ(buffers[0][kPeriod], -1.0f) << "nothing past the period";
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(contains(trace(), "render"));
}

TEST_F(PlayEngineTest, ReleaseSendsAllNotesOffOnEveryChannelInTheNextPeriod) {
    engine->start();
    PeriodEvents midi;
    midi.add(0, {0x93, 60, 64});
    process(midi);
    EXPECT_EQ(buffers[3][10], 0.25f);
    engine->releaseAllNotes();
    EXPECT_FALSE(engine->notesReleased());
    process(PeriodEvents{});
    EXPECT_TRUE(engine->notesReleased());
    const std::vector<std::string> got = events();
    ASSERT_EQ(got.size(), 17u);
    for (int channel = 0; channel < 16; ++channel) {
        char line[64];
        std::snprintf(line, sizeof line, "frame %u delta 0: B%X 123 0", kPeriod, channel);
        EXPECT_EQ(got[static_cast<std::size_t>(1 + channel)], line);
    }
}

// The protocol takes a new largest block only while audio is off.
TEST_F(PlayEngineTest, APeriodSizeChangeTurnsAudioOffAroundTheNewBlockSize) {
    engine->start();
    process(PeriodEvents{});
    engine->changeMaxFrames(1024);
    engine->changeMaxFrames(1024); // announced again: nothing to do
    PeriodEvents midi;
    midi.add(1000, {0x90, 60, 64});
    process(midi, 1024);
    EXPECT_EQ(buffers[0][1023], 0.25f);
    const std::string log = trace();
    const std::string change = "deactivate\nblock 1024\nactivate host-rate 48000 host-block 1024";
    const std::size_t at = log.find(change);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("block 1024", at + change.size()), std::string::npos) << "sent once";
}

TEST(PortNames, FollowTheLabelsSafeForJackAndUnique) {
    struct Case {
        std::vector<std::string> labels;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{"Out 1", "Out 2"}, {"Out 1", "Out 2"}},
        {{"Main:L", "  padded  ", "tab\there"}, {"Main_L", "padded", "tab_here"}},
        {{"", "   ", "x"}, {"out_1", "out_2", "x"}},
        {{"Out", "Out", "Out", "Out_2"}, {"Out", "Out_2", "Out_3", "Out_2_2"}},
        {{"midi_in"}, {"midi_in_2"}},
        {{std::string(80, 'a'), std::string(80, 'a')},
         {std::string(63, 'a'), std::string(61, 'a') + "_2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kyt::jackPortNames(c.labels), c.names);
}

} // namespace
} // namespace kyttest
