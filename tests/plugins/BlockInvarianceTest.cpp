// Both instruments play both demo songs sample-identical however a host cuts its render calls:
// fixed blocks from 1 frame to 4096, random call lengths, and kyt render with its auto tail.
#include "protocol/host/AudioActivation.h"
#include "protocol/host/BlockEvents.h"
#include "protocol/host/EventDelivery.h"
#include "protocol/host/EventSchedule.h"
#include "protocol/host/MidiFile.h"
#include "protocol/host/PluginBuffers.h"
#include "protocol/host/PluginHost.h"
#include "protocol/host/StateBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 48000;
constexpr std::uint32_t kLargestCall = 4096;
constexpr std::uint64_t kTailFrames = 2 * kRate;
// Block 1 costs a call per frame: it plays the songs' first seconds only.
constexpr std::uint64_t kSingleFrameExcerpt = 6 * kRate;

struct SongCase {
    const char* name;
    const char* plugin;
    const char* song;
    const char* state; // empty for the plug-in's own start-up state
};

void PrintTo(const SongCase& c, std::ostream* os) {
    *os << c.name;
}

const SongCase kSongCases[] = {
    {"TarskDemo", TARSK_PLUGIN, TARSK_DEMO_SONG, TARSK_DEMO_SETUP},
    {"TarskGroove", TARSK_PLUGIN, OSTREL_GROOVE_SONG, ""},
    {"OstrelDemo", OSTREL_PLUGIN, TARSK_DEMO_SONG, ""},
    {"OstrelGroove", OSTREL_PLUGIN, OSTREL_GROOVE_SONG, ""},
};

// The frames of the next call at most, however the host chooses them.
using CallLimit = std::function<std::uint32_t()>;

CallLimit fixedCalls(std::uint32_t frames) {
    return [frames] { return frames; };
}

CallLimit randomCalls(std::uint32_t seed) {
    return [random = std::mt19937(seed)]() mutable {
        // Mostly short calls, as a host splitting at every event makes, and now and then a long one.
        return std::uniform_int_distribution<std::uint32_t>(1, 100)(random) <= 90
                   ? std::uniform_int_distribution<std::uint32_t>(1, 96)(random)
                   : std::uniform_int_distribution<std::uint32_t>(97, kLargestCall)(random);
    };
}

// One value per frame that changes when any output's sample does.
std::uint64_t frameFingerprint(float** outputs, std::int32_t count, std::uint32_t frame) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (std::int32_t o = 0; o < count; ++o) {
        h = (h ^ std::bit_cast<std::uint32_t>(outputs[o][frame])) * 0x100000001b3u;
    }
    return h;
}

// The song through the plug-in from activation on, with every event starting a call of its own
// as kyt and the LV2 adapter deliver them: length frames, or the song and a fixed tail.
std::vector<std::uint64_t> renderSong(const SongCase& c, const CallLimit& limit,
                                      std::optional<std::uint64_t> length = {}) {
    const midifile::ReadResult read = midifile::loadMidiFile(c.song);
    EXPECT_TRUE(read) << c.song;
    if (!read) {
        return {};
    }
    kyt::PluginHost host(c.plugin, {kRate, kLargestCall});
    host.open();
    if (*c.state != '\0') {
        std::vector<std::uint8_t> state = kyt::readStateFile(c.state);
        kyt::importStateBlock(host, state);
    }
    const kyt::EventSchedule schedule(*read.song, kRate);
    const std::uint64_t end = length.value_or(schedule.endFrame() + kTailFrames);
    kyt::EventDelivery delivery(host, schedule.maxEventsPerBlock(kLargestCall));
    kyt::PluginBuffers buffers(host.record().inputCount, host.record().outputCount, kLargestCall);
    std::vector<std::uint64_t> frames;
    frames.reserve(end);
    const kyt::AudioActivation active(host);
    std::size_t next = 0;
    for (std::uint64_t start = 0; start < end;) {
        const auto most = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::clamp(limit(), 1u, kLargestCall), end - start));
        const std::uint32_t call = kyt::callLength(schedule.events(), next, start, most);
        delivery.deliver(schedule.events(), next, start, call);
        host.render(buffers.inputs(), buffers.outputs(), static_cast<std::int32_t>(call));
        for (std::uint32_t i = 0; i < call; ++i) {
            frames.push_back(frameFingerprint(buffers.outputs(), host.record().outputCount, i));
        }
        start += call;
    }
    return frames;
}

// Empty when both hold the same frames.
std::optional<std::size_t> firstDifference(const std::vector<std::uint64_t>& a,
                                           const std::vector<std::uint64_t>& b) {
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (x == a.end() && y == b.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::distance(a.begin(), x));
}

std::string atFrame(std::optional<std::size_t> frame) {
    return frame ? "first differs at frame " + std::to_string(*frame) + " (" +
                       std::to_string(static_cast<double>(*frame) / kRate) + " s)"
                 : "identical";
}

class BlockInvariance : public ::testing::TestWithParam<SongCase> {};

TEST_P(BlockInvariance, EveryCallPatternRendersTheSameSamples) {
    const SongCase& c = GetParam();
    // Holds the library loaded, so that every instance reads the same noise tables: they are
    // drawn from the process's rand() each time the library is loaded.
    const kyt::PluginHost loaded(c.plugin, {kRate, kLargestCall});
    const std::vector<std::uint64_t> reference = renderSong(c, fixedCalls(kLargestCall));
    ASSERT_GT(reference.size(), kSingleFrameExcerpt);
    ASSERT_NE(std::adjacent_find(reference.begin(), reference.end(), std::not_equal_to<>()),
              reference.end())
        << "the song is silent";
    struct Split {
        std::string name;
        CallLimit limit;
    };
    const Split splits[] = {{"block 7", fixedCalls(7)},
                            {"block 64", fixedCalls(64)},
                            {"block 256", fixedCalls(256)},
                            {"random calls", randomCalls(17)}};
    for (const Split& split : splits) {
        const auto difference = firstDifference(renderSong(c, split.limit), reference);
        EXPECT_EQ(difference, std::nullopt) << split.name << ": " << atFrame(difference);
    }
    const std::vector<std::uint64_t> excerpt(reference.begin(),
                                             reference.begin() + kSingleFrameExcerpt);
    const auto single = firstDifference(renderSong(c, fixedCalls(1), kSingleFrameExcerpt), excerpt);
    EXPECT_EQ(single, std::nullopt) << "block 1: " << atFrame(single);
}

INSTANTIATE_TEST_SUITE_P(DemoSongs, BlockInvariance, ::testing::ValuesIn(kSongCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// kyt render's auto tail stops on the same frame too: the whole files agree, header included.
TEST_P(BlockInvariance, KytRenderWritesTheSameFileAtEveryBlockSize) {
    const SongCase& c = GetParam();
    std::vector<char> reference;
    for (const std::uint32_t block : {4096u, 256u, 64u, 7u}) {
        const std::string file = ::testing::TempDir() + "block-invariance-" + c.name + ".wav";
        std::string command = std::string(KYT_BINARY) + " render -q --block " +
                              std::to_string(block) + " " + c.plugin + " " + c.song + " -o " + file;
        if (*c.state != '\0') {
            command += std::string(" --state ") + c.state;
        }
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<char> bytes = fileBytes(file);
        std::remove(file.c_str());
        ASSERT_FALSE(bytes.empty());
        if (reference.empty()) {
            reference = std::move(bytes);
            continue;
        }
        EXPECT_EQ(bytes.size(), reference.size()) << "block " << block;
        const auto [x, y] = std::mismatch(bytes.begin(), bytes.end(), reference.begin(),
                                          reference.end());
        EXPECT_TRUE(x == bytes.end() && y == reference.end())
            << "block " << block << ": first differing byte " << std::distance(bytes.begin(), x);
    }
}

} // namespace
