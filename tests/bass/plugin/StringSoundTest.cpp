// How the bass sounds through the plug-in: folding, fades, stealing, controllers and robustness,
// measured on rendered audio.
#include "tests/bass/plugin/AudioMeasures.h"
#include "tests/bass/plugin/OstrelHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kRelease = 3;
constexpr std::int32_t kVolume = 5;
constexpr std::int32_t kFretless = 3; // Damper 1: the lightest loss

// Keys above 59 fold into the octave below 60: they sound exactly like their folded key.
TEST(StringSound, HighKeysFoldIntoTheOctaveBelow60) {
    const std::uint8_t pairs[][2] = {{60, 48}, {71, 59}, {72, 48}, {127, 55}};
    auto play = [](std::uint8_t key) {
        OstrelHost host;
        host.selectProgram(kFretless);
        host.noteOn(key);
        return host.render(4096).left;
    };
    for (const auto& pair : pairs) {
        const std::vector<float> played = play(pair[0]);
        EXPECT_GT(peak(played), 0.01f) << int{pair[0]};
        EXPECT_EQ(played, play(pair[1])) << int{pair[0]} << " against " << int{pair[1]};
    }
    EXPECT_NE(play(59), play(47));
}

struct FadeCase {
    float sampleRate;
    float release;
    std::size_t fadeFrames;
};

// The fade after note-off lasts sample rate × 2.5 × (1 - Release) frames, at least 256; then
// the voice ends and the output is silent.
TEST(StringSound, NoteOffFadesOverTheReleaseTime) {
    const FadeCase cases[] = {
        {44100.0f, 1.0f, 256},
        {44100.0f, 0.98f, 2204},
        {22050.0f, 0.5f, 27562},
        {96000.0f, 0.0f, 240000},
    };
    for (const FadeCase& c : cases) {
        OstrelHost host(c.sampleRate, 500);
        ASSERT_TRUE(host.ready());
        host.selectProgram(kFretless);
        host.setParameter(kRelease, c.release);
        host.noteOn(40);
        const StereoAudio held = host.render(1000);
        host.noteOff(40);
        const StereoAudio faded = host.render(static_cast<std::int32_t>(c.fadeFrames) + 5000);
        ASSERT_GT(rms(held.left, 500, 1000), 0.01) << c.sampleRate << " " << c.release;
        const std::size_t end = soundEnd(faded.left);
        EXPECT_GE(end, c.fadeFrames) << c.sampleRate << " " << c.release;
        EXPECT_LE(end, c.fadeFrames + 1) << c.sampleRate << " " << c.release;
        // The level falls through the fade.
        const std::size_t quarter = c.fadeFrames / 4;
        EXPECT_GT(peak({faded.left.begin(), faded.left.begin() + quarter}),
                  peak({faded.left.end() - 5000 - quarter, faded.left.end() - 5000}));
    }
}

TEST(StringSound, AllNotesOffDoesNotRestartARunningFade) {
    OstrelHost host(44100.0f, 500);
    ASSERT_TRUE(host.ready());
    host.selectProgram(kFretless);
    host.noteOn(40);
    host.render(1000);
    host.noteOff(40);
    const StereoAudio before = host.render(1000);
    host.controller(123, 0);
    const StereoAudio after = host.render(3000);
    // Windows of more than a period, so the level is compared and not the wave's phase.
    EXPECT_LE(peak({after.left.begin(), after.left.begin() + 600}),
              peak({before.left.end() - 600, before.left.end()}));
    EXPECT_LE(soundEnd(after.left), 2204 + 1 - 1000);
}

struct StealCase {
    float sampleRate;
    std::int32_t blockSize;
    std::int32_t delta;  // frame of the fifth note in its block
    bool oldestReleased; // the stolen string is already fading after its note-off
};

// A bass line of four notes, a quarter of a second apart and held, and a fifth that steals the
// first one's string; or the same line without its first note, so nothing is stolen. Answers
// the left channel.
std::vector<float> playFiveNotes(const StealCase& c, bool withOldest) {
    OstrelHost host(c.sampleRate, c.blockSize);
    host.setParameter(kRelease, 0.0f); // the longest fade, so a released string still sounds
    const auto quarter = static_cast<std::int32_t>(c.sampleRate / 4);
    std::vector<float> mix;
    auto play = [&] {
        const StereoAudio audio = host.render(quarter);
        mix.insert(mix.end(), audio.left.begin(), audio.left.end());
    };
    if (withOldest) {
        host.noteOn(36);
    }
    play();
    for (std::uint8_t key : {40, 43, 45}) {
        host.noteOn(key);
        if (c.oldestReleased && withOldest && key == 45) {
            host.noteOff(36);
        }
        play();
    }
    host.noteOn(50, 100, c.delta);
    play();
    return mix;
}

// Four notes share the eight voices; the fifth takes the oldest string, which fades out over a
// few milliseconds instead of stopping in one sample. Its steps while it fades stay below the
// largest step of the music before it, and then it is gone, the other notes untouched.
TEST(StringSound, StolenStringFadesOutWithoutAStep) {
    const StealCase cases[] = {
        {44100.0f, 512, 0, false}, {48000.0f, 64, 0, false},   {96000.0f, 256, 100, false},
        {44100.0f, 1, 0, false},   {44100.0f, 512, 300, true}, {96000.0f, 2048, 0, true},
    };
    for (const StealCase& c : cases) {
        const std::vector<float> with = playFiveNotes(c, true);
        const std::vector<float> without = playFiveNotes(c, false);
        ASSERT_EQ(with.size(), without.size());
        std::vector<float> stolenString(with.size());
        for (std::size_t i = 0; i < with.size(); ++i) {
            stolenString[i] = with[i] - without[i];
        }
        const auto steal = static_cast<std::size_t>(c.sampleRate / 4) * 4;
        const auto milliseconds = [&](double ms) {
            return static_cast<std::size_t>(c.sampleRate * ms / 1000.0);
        };
        const auto where = ::testing::Message()
                           << c.sampleRate << " Hz, block " << c.blockSize << ", delta " << c.delta
                           << (c.oldestReleased ? ", released" : ", held");
        const float music = largestStep(with, steal - milliseconds(200), steal);
        ASSERT_GT(rms(stolenString, steal - milliseconds(20), steal), 0.01) << where;
        EXPECT_LT(largestStep(stolenString, steal - 1, with.size()), music) << where;
        EXPECT_LE(soundEnd(stolenString), steal + milliseconds(10)) << where;
    }
}

// Five notes struck together: the fifth takes the first one's string before it was ever heard,
// so the chord sounds as its last four notes.
TEST(StringSound, ChordOfFiveSoundsItsLastFourNotes) {
    auto play = [](bool withFirst) {
        OstrelHost host;
        if (withFirst) {
            host.noteOn(36);
        }
        for (std::uint8_t key : {40, 43, 45, 50}) {
            host.noteOn(key);
        }
        return host.render(4096).left;
    };
    const std::vector<float> chord = play(true);
    EXPECT_GT(peak(chord), 0.01f);
    EXPECT_EQ(chord, play(false));
}

struct ControllerCase {
    std::uint8_t controller;
    std::uint8_t value;
    std::int32_t parameter;
    float expected;
};

TEST(StringSound, ControllersWriteTheirParameters) {
    const ControllerCase cases[] = {
        {100, 127, 2, 1.0f},          {100, 0, 2, 0.0f},
        {101, 64, 1, 64.0f / 127.0f}, {102, 127, 0, 1.0f},
        {103, 32, 3, 32.0f / 127.0f}, {104, 127, 4, 1.0f},
    };
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    for (const ControllerCase& c : cases) {
        host.controller(c.controller, c.value);
        host.render(64);
        EXPECT_EQ(host.parameter(c.parameter), c.expected) << int{c.controller};
    }
    const float volume = host.parameter(kVolume);
    host.controller(7, 20); // channel volume, not the Volume parameter
    host.controller(105, 20);
    host.render(64);
    EXPECT_EQ(host.parameter(kVolume), volume);
}

// Channel volume or pan changes during a note keep the program's Volume in the note's gain.
TEST(StringSound, ChannelVolumeChangeKeepsTheProgramVolume) {
    OstrelHost host(44100.0f, 500);
    ASSERT_TRUE(host.ready());
    host.selectProgram(kFretless);
    host.setParameter(kVolume, 0.25f);
    host.noteOn(40);
    const StereoAudio before = host.render(5000);
    host.controller(7, 99); // the volume every channel starts at
    const StereoAudio after = host.render(500);
    const double ratio = rms(after.left, 0, 500) / rms(before.left, 4500, 5000);
    EXPECT_GT(ratio, 0.8);
    EXPECT_LT(ratio, 1.25);
}

TEST(StringSound, NoteStartsWithoutAStepFromSilence) {
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    host.noteOn(40, 127);
    const StereoAudio audio = host.render(2000);
    const float step = std::max(std::fabs(audio.left[0]), largestStep(audio.left, 0, 100));
    EXPECT_LT(step, peak(audio.left) / 10.0f);
}

struct RenderSetting {
    float sampleRate;
    std::int32_t blockSize;
};

// Every program, at the rates and block sizes hosts use, with the keys, bends and velocities at
// their extremes: finite output, and silence once every note has faded.
TEST(StringSound, EveryProgramStaysFiniteAndEndsInSilence) {
    const RenderSetting settings[] = {{22050.0f, 1}, {44100.0f, 512}, {192000.0f, 8192}};
    for (const RenderSetting& setting : settings) {
        for (std::int32_t program = 0; program < 16; ++program) {
            OstrelHost host(setting.sampleRate, setting.blockSize);
            ASSERT_TRUE(host.ready());
            host.selectProgram(program);
            host.midi(0xE0, 0, 0); // bend fully down
            host.noteOn(0, 1);
            host.midi(0xE0, 127, 127); // fully up
            host.noteOn(127, 127);
            host.noteOn(40, 64);
            host.controller(104, 90);
            host.noteOn(52, 100);
            const auto second = static_cast<std::int32_t>(setting.sampleRate);
            const StereoAudio played = host.render(second / 2);
            host.controller(123, 0);
            const StereoAudio tail = host.render(3 * second);
            const auto where = ::testing::Message() << setting.sampleRate << " Hz, block "
                                                    << setting.blockSize << ", program " << program;
            ASSERT_TRUE(allFinite(played.left) && allFinite(played.right)) << where;
            ASSERT_TRUE(allFinite(tail.left) && allFinite(tail.right)) << where;
            EXPECT_GT(peak(played.left), 0.01f) << where;
            EXPECT_LT(soundEnd(tail.left), static_cast<std::size_t>(second) * 3) << where;
            EXPECT_LT(soundEnd(tail.right), static_cast<std::size_t>(second) * 3) << where;
        }
    }
}

} // namespace
