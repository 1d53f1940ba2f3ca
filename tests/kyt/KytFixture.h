// A scratch folder with a test song for black-box runs of kyt against the test plug-ins.
#pragma once

#include "tests/kyt/KytProcess.h"
#include "tests/protocol/host/SmfBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>
#include <fstream>

namespace kyttest {

// Variants of the test plug-in (TestPlugin.cpp).
inline std::string plugin(const char* variant) {
    return std::string(KYT_TEST_PLUGIN_DIR) + "/kyt_test_" + variant + ".so";
}

// The test plug-in plays velocity / 256 per held note: velocity 64 gives 0.25.
constexpr float kNoteLevel = 0.25f;

// Track 0 holds the tempo (0.5 s per quarter, 0.25 s from tick 480); track 1 plays channel 0
// from 0.25 s to 0.625 s; track 2 plays channel 3 from 0.5625 s to the end at 0.75 s, with a
// running-status note-off.
inline smf::Bytes testSong() {
    using smf::Track;
    return smf::file(1, 480,
                     {Track{}.tempo(0, 500000).tempo(480, 250000).end(),
                      Track{}.at(240, {0x90, 60, 64}).at(480, {0x80, 60, 0}).end(),
                      Track{}.at(600, {0x93, 50, 64}).at(360, {50, 0}).end()});
}
constexpr double kSongSeconds = 0.75;

inline std::uint64_t frameAt(double seconds, std::uint32_t rate) {
    return static_cast<std::uint64_t>(std::floor(seconds * rate + 1e-9));
}

// Left: channel 0's note; right: channel 3's (output 3 is odd, so it mixes to the right).
inline float expectedLevel(std::uint64_t frame, int channel, std::uint32_t rate) {
    const bool on = channel == 0 ? frame >= frameAt(0.25, rate) && frame < frameAt(0.625, rate)
                                 : frame >= frameAt(0.5625, rate) && frame < frameAt(0.75, rate);
    return on ? kNoteLevel : 0.0f;
}

class KytTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kyt-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        song_ = write("song.mid", testSong());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    template <typename Bytes> std::string write(const std::string& name, const Bytes& bytes) {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }

    KytRun kyt(const std::vector<std::string>& args,
               const std::vector<std::string>& env = {}) const {
        return runKyt(args, dir_, env);
    }

    // Files in the scratch folder, apart from those the test wrote itself.
    std::vector<std::string> filesBesides(const std::vector<std::string>& inputs) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(inputs.begin(), inputs.end(), name) == inputs.end())
                found.push_back(name);
        }
        return found;
    }

    std::string dir_;
    std::string song_;
};

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

inline bool isOneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

} // namespace kyttest
