// Both LV2 bundles play every test song sample-identical however the host cuts its runs: fixed
// runs of 1 to 4096 frames and random ones, each run's events at their frames within it, against
// runs of the longest length the host offers.
#include "tests/lv2/LilvHost.h"
#include "tests/plugins/SplitSongs.h"

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace splitsongs;

// The longest run the host offers: the reference cuts the song into runs of this length.
constexpr std::uint32_t kLongestRun = 16 * kLargestCall;

// Built once on first call and shared by every test; the search path joins the build's bundle
// directory and the system LV2 directory with ':'.
const LilvHostWorld& world() {
    static const LilvHostWorld shared(std::string(KYT_LV2_DIR) + ":/usr/lib/lv2");
    return shared;
}

const LilvPlugin* bundlePlugin(const SongCase& c) {
    // Any plug-in name other than TARSK_PLUGIN maps to the ostrel URI.
    const char* uri =
        std::string(c.plugin) == TARSK_PLUGIN ? "urn:halvern:lv2:tarsk" : "urn:halvern:lv2:ostrel";
    const LilvPlugin* found = world().plugin(uri);
    if (found == nullptr)
        throw std::runtime_error(std::string("no plug-in ") + uri + " on LV2_PATH");
    return found;
}

// Hands the instance a whole-state block as a host restoring a session does.
void restoreBlock(HostedPlugin& hosted, const std::vector<std::uint8_t>& block) {
    // Passed to restore as the opaque handle, so the capture-free retrieve lambda can reach the
    // key, the Chunk type and the bytes.
    struct Stored {
        LV2_URID key;
        LV2_URID chunk;
        const std::vector<std::uint8_t>* bytes;
    } stored{hosted.urids().map("urn:halvern:lv2:state:block"), hosted.urids().map(LV2_ATOM__Chunk),
             &block};
    // Answers only the block key; any other key gets nullptr. Having no captures lets it convert
    // to the plain function pointer restore expects.
    const auto retrieve = [](LV2_State_Handle handle, std::uint32_t key, std::size_t* size,
                             std::uint32_t* type, std::uint32_t* flags) -> const void* {
        const auto* s = static_cast<const Stored*>(handle);
        if (key != s->key)
            return nullptr;
        *size = s->bytes->size();
        *type = s->chunk;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return s->bytes->data();
    };
    // A failed ASSERT here returns from restoreBlock only, so runSong goes on running the song.
    const auto* state = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(hosted.handle(), LV2_STATE__interface));
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->restore(lilv_instance_get_handle(hosted.handle()), retrieve, &stored, 0,
                             hosted.features()),
              LV2_STATE_SUCCESS);
}

// The song's first `end` frames through a fresh instance, run by run.
std::vector<std::uint64_t> runSong(const SongCase& c, const CallLimit& limit, std::uint64_t end) {
    // Kept alive for the whole loop because the event span and each event's byte pointer refer
    // into it.
    const kyt::EventSchedule schedule = songSchedule(c);
    // The instance is told runs never exceed kLongestRun, which is why every run length below is
    // clamped to it.
    HostedPlugin hosted(world(), bundlePlugin(c), kRate, static_cast<std::int32_t>(kLongestRun));
    // An empty start state means the instance plays from its freshly instantiated state.
    if (const std::vector<std::uint8_t> state = startState(c); !state.empty())
        restoreBlock(hosted, state);
    const std::span<const kyt::ScheduledEvent> events = schedule.events();
    std::vector<std::uint64_t> frames;
    frames.reserve(end);
    std::vector<const float*> outputs(hosted.outputCount());
    std::size_t next = 0;
    for (std::uint64_t start = 0; start < end;) {
        // The run is the limit clamped to 1..kLongestRun, then cut to what is left of the song.
        // For example, a limit of 7 with end 20 gives runs of 7, 7 and 6.
        const auto run = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::clamp(limit(), 1u, kLongestRun), end - start));
        // `next` carries over between runs, so each event is added once, in the run that holds its
        // frame, at its offset from the run's start. Events at or after `end` are never added.
        for (; next < events.size() && events[next].frame < start + run; ++next) {
            const std::uint8_t* b = events[next].bytes;
            const auto at = static_cast<std::int64_t>(events[next].frame - start);
            // Status bytes 0xC0 to 0xDF (program change, channel pressure) carry one data byte.
            // Every other status is sent with two.
            const bool added = (b[0] & 0xE0) == 0xC0 ? hosted.midi().add(at, {b[0], b[1]})
                                                     : hosted.midi().add(at, {b[0], b[1], b[2]});
            EXPECT_TRUE(added) << "the run's MIDI buffer is full at frame " << events[next].frame;
        }
        hosted.run(run);
        // The recorded buffers are read again after every run, before the next run reuses the
        // instance.
        for (std::size_t o = 0; o < outputs.size(); ++o)
            outputs[o] = hosted.recorded(o).data();
        for (std::uint32_t i = 0; i < run; ++i)
            frames.push_back(frameFingerprint(outputs, outputs.size(), i));
        hosted.forget();
        start += run;
    }
    return frames;
}

class Lv2RunSplit : public ::testing::TestWithParam<SongCase> {};

TEST_P(Lv2RunSplit, EveryRunPatternPlaysTheSameSamples) {
    const SongCase& c = GetParam();
    const std::uint64_t end = songSchedule(c).endFrame() + kTailFrames;
    const std::vector<std::uint64_t> reference = runSong(c, fixedCalls(kLongestRun), end);
    // adjacent_find with not_equal_to finds two neighbouring frames that differ. If it finds none,
    // every fingerprint is equal and the song counts as silent.
    ASSERT_NE(std::adjacent_find(reference.begin(), reference.end(), std::not_equal_to<>()),
              reference.end())
        << "the song is silent";
    struct Split {
        std::string name;
        CallLimit limit;
        std::uint64_t frames;
    };
    // One-frame runs are checked only over the first kSingleFrameExcerpt frames. Each split
    // compares against the same-length prefix of the reference.
    const Split splits[] = {{"run 4096", fixedCalls(4096), end},
                            {"run 64", fixedCalls(64), end},
                            {"run 7", fixedCalls(7), end},
                            {"random runs", randomCalls(23, kLongestRun), end},
                            {"run 1", fixedCalls(1), kSingleFrameExcerpt}};
    for (const Split& split : splits) {
        const std::vector<std::uint64_t> expected(
            reference.begin(), reference.begin() + static_cast<std::ptrdiff_t>(split.frames));
        // nullopt means the split matched the reference frame for frame.
        const auto difference = firstDifference(runSong(c, split.limit, split.frames), expected);
        EXPECT_EQ(difference, std::nullopt) << split.name << ": " << atFrame(difference);
    }
}

// Each song case becomes its own test, named by caseName.
INSTANTIATE_TEST_SUITE_P(Songs, Lv2RunSplit, ::testing::ValuesIn(kSongCases), caseName);

} // namespace
