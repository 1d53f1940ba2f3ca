// kyt play's engine renders every test song sample-identical to the hosting library's render at
// any period the server chooses: fixed periods from 16 to 1024 frames and a period that changes
// from call to call, the song's MIDI handed over period by period at its frames within each.
#include "tests/kyt/PlayMidi.h"
#include "tests/plugins/SplitSongs.h"
#include "tools/kyt/PlayEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace splitsongs;

// The song and its tail through a fresh instance, period by period as the server calls.
std::vector<std::uint64_t> playSong(const SongCase& c, const CallLimit& period,
                                    std::uint32_t maxFrames) {
    const kyt::EventSchedule schedule = songSchedule(c);
    kyt::PluginHost host(c.plugin, {kRate, maxFrames});
    host.open();
    if (std::vector<std::uint8_t> state = startState(c); !state.empty())
        kyt::importStateBlock(host, state);
    kyt::PlayEngine engine(host, maxFrames, schedule.maxEventsPerBlock(maxFrames));
    const auto outputCount = static_cast<std::size_t>(host.record().outputCount);
    std::vector<std::vector<float>> buffers(outputCount, std::vector<float>(maxFrames));
    std::vector<float*> outputs;
    for (std::vector<float>& buffer : buffers)
        outputs.push_back(buffer.data());
    const std::span<const kyt::ScheduledEvent> events = schedule.events();
    const std::uint64_t end = schedule.endFrame() + kTailFrames;
    std::vector<std::uint64_t> frames;
    frames.reserve(end);
    kyttest::PeriodEvents midi;
    engine.start();
    std::size_t next = 0;
    for (std::uint64_t start = 0; start < end;) {
        const auto length = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::clamp(period(), 1u, maxFrames), end - start));
        midi.clear();
        for (; next < events.size() && events[next].frame < start + length; ++next) {
            const std::uint8_t* b = events[next].bytes;
            midi.add(static_cast<std::uint32_t>(events[next].frame - start),
                     (b[0] & 0xE0) == 0xC0 ? std::vector<std::uint8_t>{b[0], b[1]}
                                           : std::vector<std::uint8_t>{b[0], b[1], b[2]});
        }
        engine.process(length, midi, outputs.data());
        for (std::uint32_t i = 0; i < length; ++i)
            frames.push_back(frameFingerprint(outputs, outputCount, i));
        start += length;
    }
    return frames;
}

class PlayEngineSplit : public ::testing::TestWithParam<SongCase> {};

TEST_P(PlayEngineSplit, EveryPeriodPlaysWhatTheHostingLibraryRenders) {
    const SongCase& c = GetParam();
    const std::vector<std::uint64_t> reference = renderSong(c, fixedCalls(kLargestCall));
    struct Periods {
        std::string name;
        CallLimit period;
        std::uint32_t maxFrames;
    };
    const Periods cases[] = {{"period 16", fixedCalls(16), 16},
                             {"period 64", fixedCalls(64), 64},
                             {"period 256", fixedCalls(256), 256},
                             {"period 1024", fixedCalls(1024), 1024},
                             {"changing periods", randomCalls(29, 1024), 1024}};
    for (const Periods& p : cases) {
        const auto difference = firstDifference(playSong(c, p.period, p.maxFrames), reference);
        EXPECT_EQ(difference, std::nullopt) << p.name << ": " << atFrame(difference);
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, PlayEngineSplit, ::testing::ValuesIn(kSongCases), caseName);

} // namespace
