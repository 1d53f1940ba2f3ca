// Both instruments play every test song sample-identical however a host cuts its render calls:
// fixed blocks from 1 frame to 4096, random call lengths, and kyt render with its auto tail.
#include "tests/plugins/SplitSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace splitsongs;

class BlockInvariance : public ::testing::TestWithParam<SongCase> {};

TEST_P(BlockInvariance, EveryCallPatternRendersTheSameSamples) {
    const SongCase& c = GetParam();
    const std::vector<std::uint64_t> reference = renderSong(c, fixedCalls(kLargestCall));
    ASSERT_GT(reference.size(), kSingleFrameExcerpt);
    ASSERT_NE(std::adjacent_find(reference.begin(), reference.end(), std::not_equal_to<>()),
              reference.end())
        << "the song is silent";
    // Every render loads the library afresh, and a host's own use of the C library's generator
    // must not reach the noise its tables are drawn from.
    std::srand(12345);
    static_cast<void>(std::rand());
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

INSTANTIATE_TEST_SUITE_P(Songs, BlockInvariance, ::testing::ValuesIn(kSongCases), caseName);

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// kyt render's auto tail stops on the same frame too: the whole files agree, header included.
TEST_P(BlockInvariance, KytRenderWritesTheSameFileAtEveryBlockSize) {
    const SongCase& c = GetParam();
    const std::string stateFile = ::testing::TempDir() + "block-invariance-" + c.name + ".state";
    const std::vector<std::uint8_t> state = startState(c);
    if (!state.empty()) {
        std::ofstream(stateFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(state.data()),
                   static_cast<std::streamsize>(state.size()));
    }
    std::vector<char> reference;
    for (const std::uint32_t block : {4096u, 256u, 64u, 7u}) {
        const std::string file = ::testing::TempDir() + "block-invariance-" + c.name + ".wav";
        std::string command = std::string(KYT_BINARY) + " render -q --block " +
                              std::to_string(block) + " " + c.plugin + " " + c.song + " -o " + file;
        if (!state.empty()) {
            command += " --state " + stateFile;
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
        const auto [x, y] =
            std::mismatch(bytes.begin(), bytes.end(), reference.begin(), reference.end());
        EXPECT_TRUE(x == bytes.end() && y == reference.end())
            << "block " << block << ": first differing byte " << std::distance(bytes.begin(), x);
    }
    std::remove(stateFile.c_str());
}

} // namespace
