// The songs that every host path must render sample-identical however it cuts its render calls:
// each instrument with its start state, the call patterns, and the song through the hosting
// library as one fingerprint per frame.
#pragma once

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
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace splitsongs {

constexpr std::uint32_t kRate = 48000;
constexpr std::uint32_t kLargestCall = 4096;
constexpr std::uint64_t kTailFrames = 2 * kRate;
// Block 1 costs a call per frame: it plays the songs' first seconds only.
constexpr std::uint64_t kSingleFrameExcerpt = 6 * kRate;

struct ParameterValue {
    std::int32_t index;
    float value; // 0..1
};

// Tarsk's part 1 (a mono saw bass) with glide, and bent an octave either way: its parameters 1
// (glide) and 27 (bend range) as the host numbers them.
inline constexpr ParameterValue kGlideAndOctaveBend[] = {{1, 0.4f}, {27, 1.0f}};

struct SongCase {
    const char* name;
    const char* plugin;
    const char* song;
    const char* state; // a state file, or empty for the plug-in's own start-up state
    std::span<const ParameterValue> parameters = {}; // written over that state
};

inline void PrintTo(const SongCase& c, std::ostream* os) {
    *os << c.name;
}

inline const SongCase kSongCases[] = {
    {"TarskDemo", TARSK_PLUGIN, TARSK_DEMO_SONG, TARSK_DEMO_SETUP},
    {"TarskGroove", TARSK_PLUGIN, OSTREL_GROOVE_SONG, ""},
    {"TarskBendGlide", TARSK_PLUGIN, BEND_GLIDE_SONG, "", kGlideAndOctaveBend},
    {"OstrelDemo", OSTREL_PLUGIN, TARSK_DEMO_SONG, ""},
    {"OstrelGroove", OSTREL_PLUGIN, OSTREL_GROOVE_SONG, ""},
    {"OstrelBendGlide", OSTREL_PLUGIN, BEND_GLIDE_SONG, ""},
};

// For test names.
inline std::string caseName(const ::testing::TestParamInfo<SongCase>& info) {
    return info.param.name;
}

// The song's events at their frames. Throws std::runtime_error when the file does not read.
inline kyt::EventSchedule songSchedule(const SongCase& c) {
    const midifile::ReadResult read = midifile::loadMidiFile(c.song);
    if (!read)
        throw std::runtime_error(std::string(c.song) + ": not a song");
    return kyt::EventSchedule(*read.song, kRate);
}

// The state block the case starts from, empty for the plug-in's own start-up state.
inline std::vector<std::uint8_t> startState(const SongCase& c) {
    std::vector<std::uint8_t> state;
    if (*c.state != '\0')
        state = kyt::readStateFile(c.state);
    if (c.parameters.empty())
        return state;
    kyt::PluginHost host(c.plugin, {kRate, kLargestCall});
    host.open();
    if (!state.empty())
        kyt::importStateBlock(host, state);
    for (const ParameterValue& p : c.parameters)
        host.writeParameter(p.index, p.value);
    const std::span<const std::uint8_t> block = kyt::exportStateBlock(host);
    return {block.begin(), block.end()};
}

// The frames of the next call at most, however the host chooses them.
using CallLimit = std::function<std::uint32_t()>;

inline CallLimit fixedCalls(std::uint32_t frames) {
    return [frames] { return frames; };
}

// Mostly short calls, as a host splitting at every event makes, and now and then one up to
// `largest` frames.
inline CallLimit randomCalls(std::uint32_t seed, std::uint32_t largest = kLargestCall) {
    return [random = std::mt19937(seed), largest]() mutable {
        return std::uniform_int_distribution<std::uint32_t>(1, 100)(random) <= 90
                   ? std::uniform_int_distribution<std::uint32_t>(1, 96)(random)
                   : std::uniform_int_distribution<std::uint32_t>(97, largest)(random);
    };
}

// One value per frame that changes when any output's sample does.
template <typename Outputs>
std::uint64_t frameFingerprint(const Outputs& outputs, std::size_t count, std::size_t frame) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (std::size_t o = 0; o < count; ++o)
        h = (h ^ std::bit_cast<std::uint32_t>(outputs[o][frame])) * 0x100000001b3u;
    return h;
}

// The song through the plug-in from activation on, with every event starting a call of its own
// as kyt and the LV2 adapter deliver them: length frames, or the song and a fixed tail.
inline std::vector<std::uint64_t> renderSong(const SongCase& c, const CallLimit& limit,
                                             std::optional<std::uint64_t> length = {}) {
    const kyt::EventSchedule schedule = songSchedule(c);
    kyt::PluginHost host(c.plugin, {kRate, kLargestCall});
    host.open();
    if (std::vector<std::uint8_t> state = startState(c); !state.empty())
        kyt::importStateBlock(host, state);
    const std::uint64_t end = length.value_or(schedule.endFrame() + kTailFrames);
    kyt::EventDelivery delivery(host, schedule.maxEventsPerBlock(kLargestCall));
    kyt::PluginBuffers buffers(host.record().inputCount, host.record().outputCount, kLargestCall);
    const auto outputs = static_cast<std::size_t>(host.record().outputCount);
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
        for (std::uint32_t i = 0; i < call; ++i)
            frames.push_back(frameFingerprint(buffers.outputs(), outputs, i));
        start += call;
    }
    return frames;
}

// Empty when both hold the same frames.
inline std::optional<std::size_t> firstDifference(const std::vector<std::uint64_t>& a,
                                                  const std::vector<std::uint64_t>& b) {
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (x == a.end() && y == b.end())
        return std::nullopt;
    return static_cast<std::size_t>(std::distance(a.begin(), x));
}

inline std::string atFrame(std::optional<std::size_t> frame) {
    return frame ? "first differs at frame " + std::to_string(*frame) + " (" +
                       std::to_string(static_cast<double>(*frame) / kRate) + " s)"
                 : "identical";
}

} // namespace splitsongs
