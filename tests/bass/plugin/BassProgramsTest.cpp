// The sixteen programs and the six parameters as a host sees them: names, value texts and text
// entry through the plug-in's requests.
#include "tests/bass/plugin/OstrelHost.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The sixteen names that reqProgramNameAt must answer with, indexed by program number.
constexpr std::array<const char*, 16> kFactoryNames = {
    "Bassic Bass", "Sustain Bass", "Round Bass",   "Fretless",     "Synthi Bass", "Clavinet",
    "DX Bass",     "Hollow Bass",  "Sequenz Bass", "Warm Bass",    "Slap Frets",  "Buzz Bass",
    "Add Chorus",  "Synth Bass 2", "Dark Click",   "Synth Bass 3",
};

// The current program's name and number start at program 0; an index outside 0..15 answers 0 and
// writes nothing into the host's buffer.
TEST(BassPrograms, ListsTheFactoryNamesInOrder) {
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    EXPECT_EQ(host.text(reqProgramName), "Bassic Bass");
    EXPECT_EQ(host.request(reqCurrentProgram), 0);
    for (std::int32_t p = 0; p < 16; ++p) {
        EXPECT_EQ(host.text(reqProgramNameAt, p), kFactoryNames[p]) << p;
    }
    // The buffer starts out holding a known text, so any write into it by a refused request would
    // show.
    char untouched[kProgramNameSize] = "untouched";
    for (std::int32_t outside : {16, -1}) {
        EXPECT_EQ(host.request(reqProgramNameAt, outside, 0, untouched), 0) << outside;
    }
    EXPECT_STREQ(untouched, "untouched");
}

TEST(BassPrograms, NamesEachParameter) {
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    const char* titles[] = {"Damper", "PickUp", "Pick", "Release", "Shape", "Volume"};
    const char* units[] = {"", "", "", "", "", "dB"};
    for (std::int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(host.text(reqParameterTitle, i), titles[i]);
        EXPECT_EQ(host.text(reqParameterUnit, i), units[i]);
    }
    // Index 6 is one past the six parameters, so its title and value text come back empty.
    EXPECT_EQ(host.text(reqParameterTitle, 6), "");
    EXPECT_EQ(host.text(reqParameterValueText, 6), "");
}

// A program number and the value texts expected for parameters 0 to 5 in that program.
struct ProgramTexts {
    std::int32_t program;
    std::array<const char*, 6> texts;
};

// Damper and Release show 100 minus the percentage; Volume shows decibels.
TEST(BassPrograms, ShowsFactoryValuesAsTexts) {
    const ProgramTexts cases[] = {
        {0, {"90", "75", "33", "2", "0", "-1.9"}},   {3, {"0", "0", "100", "2", "0", "-1.9"}},
        {5, {"38", "30", "0", "2", "100", "-1.9"}},  {8, {"87", "0", "100", "2", "22", "-1.9"}},
        {15, {"86", "100", "0", "2", "67", "-1.9"}},
    };
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    for (const ProgramTexts& c : cases) {
        host.selectProgram(c.program);
        EXPECT_EQ(host.request(reqCurrentProgram), c.program);
        for (std::int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(host.valueText(i), c.texts[i]) << "program " << c.program << " param " << i;
        }
    }
}

// A NaN written to Damper shows "100"; since Damper shows 100 minus the percentage, the NaN is
// stored as 0. Parameter 6 reads back 0 after a write because it is beyond the six.
TEST(BassPrograms, ClampsWrittenValuesAndShowsSilenceAsMinusInfinity) {
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    host.setParameter(5, 0.0f);
    EXPECT_EQ(host.valueText(5), "-oo");
    host.setParameter(2, 1.5f);
    EXPECT_EQ(host.parameter(2), 1.0f);
    host.setParameter(2, -0.5f);
    EXPECT_EQ(host.parameter(2), 0.0f);
    host.setParameter(0, std::nanf(""));
    EXPECT_EQ(host.valueText(0), "100");
    host.setParameter(6, 0.5f); // beyond the six: ignored
    EXPECT_EQ(host.parameter(6), 0.0f);
}

// The write to PickUp in program 2 survives a switch to program 3 and back. The state-block
// request answers 0, so a host keeps programs through their names and values.
TEST(BassPrograms, ParameterWritesChangeTheCurrentProgramForGood) {
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    host.selectProgram(2);
    host.setParameter(1, 0.5f);
    host.selectProgram(3);
    EXPECT_EQ(host.parameter(1), 0.0f);
    host.selectProgram(2);
    EXPECT_EQ(host.parameter(1), 0.5f);
    EXPECT_EQ(host.request(reqGetStateBlock, 0, 0, nullptr), 0); // no state block: names and values
}

// One text entry: the parameter, the typed text, whether the plug-in takes it, and the text shown
// afterwards.
struct TextEntry {
    std::int32_t parameter;
    const char* typed;
    bool accepted;
    const char* shownAfter;
};

TEST(BassPrograms, TakesTypedNumbersWithinRange) {
    // The cases run in order on one host, so a refused entry shows the value left by the entry
    // before it. For example, "101" shows "0" because "no digits" was taken as 0 just before.
    const TextEntry cases[] = {
        {2, "50", true, "50"},
        {2, "  42 percent", true, "42"},
        {2, "+7", true, "7"},
        {2, "no digits", true, "0"},
        {2, "101", false, "0"},
        {2, "-1", false, "0"},
        {2, "99999999999999999999", false, "0"},
        {0, "20", true, "20"}, // as shown, although stored inverted
        {3, "0", true, "0"},
        {3, "100", true, "100"},
        {5, "-6", true, "-6.0"},
        {5, "-1.9", true, "-1.0"}, // whole decibels
        {5, "0", true, "0.00"},
        {5, "-96", true, "-96."},
        {5, "3", false, "-96."},
        {5, "-97", false, "-96."},
        {6, "5", false, ""},
        {-1, "5", false, ""},
    };
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    for (const TextEntry& c : cases) {
        EXPECT_EQ(host.enterText(c.parameter, c.typed), c.accepted)
            << c.parameter << " '" << c.typed << "'";
        EXPECT_EQ(host.valueText(c.parameter), c.shownAfter)
            << c.parameter << " '" << c.typed << "'";
    }
    // Called with a null text pointer, the parse request still answers 1.
    EXPECT_EQ(host.request(reqParseParameterText, 2, 0, nullptr), 1);
}

// A host's text buffer holds kParameterTextSize bytes: an unterminated text ends there, and what
// lies behind the buffer is never read.
TEST(BassPrograms, ReadsTypedTextNoFurtherThanTheHostsBuffer) {
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    struct {
        char text[kParameterTextSize];
        char behind[4];
    } typed;
    std::memset(typed.text, ' ', sizeof typed.text);
    // Only the last byte of the buffer is left for the '2', in the terminator's place, so the
    // parse reads just "4". A parse that read past the buffer would reach "427", which is out of
    // range and would be refused.
    typed.text[kParameterTextSize - 2] = '4';
    typed.text[kParameterTextSize - 1] = '2'; // where the terminator belongs
    std::memcpy(typed.behind, "7", 2);
    EXPECT_EQ(host.request(reqParseParameterText, 2, 0, typed.text), 1);
    EXPECT_EQ(host.valueText(2), "4");
}

// A typed percentage is stored in the middle of its hundredth: 20 becomes 0.205. Damper is
// inverted, so a shown 20 is a stored 80, giving 0.805. Volume -6 dB is 10^(-6/20), about 0.501.
TEST(BassPrograms, StoresTypedNumbersInTheMiddleOfTheirStep) {
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    ASSERT_TRUE(host.enterText(1, "20"));
    EXPECT_FLOAT_EQ(host.parameter(1), 0.205f);
    ASSERT_TRUE(host.enterText(0, "20"));
    EXPECT_FLOAT_EQ(host.parameter(0), 0.805f);
    ASSERT_TRUE(host.enterText(5, "-6"));
    EXPECT_NEAR(host.parameter(5), 0.501f, 0.001f);
}

// Whatever a percentage parameter shows, typing that text back in leaves it showing the same.
TEST(BassPrograms, TypingTheShownPercentageKeepsIt) {
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    for (std::int32_t parameter = 0; parameter < 5; ++parameter) {
        // The 201 steps of 0.005 fall between and on the hundredths, so each kind of rounding that
        // a shown text can come from is tested.
        for (int step = 0; step <= 200; ++step) {
            host.setParameter(parameter, step / 200.0f);
            const std::string shown = host.valueText(parameter);
            ASSERT_TRUE(host.enterText(parameter, shown)) << parameter << " " << shown;
            ASSERT_EQ(host.valueText(parameter), shown) << parameter << " step " << step;
        }
    }
}

TEST(BassPrograms, TakesVolumeInWholeDecibels) {
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    for (int decibels = -96; decibels <= 0; ++decibels) {
        ASSERT_TRUE(host.enterText(5, std::to_string(decibels)));
        // The stored Volume is a linear gain. Its level in decibels, 20·log10, must match the
        // whole number typed, from -96 to 0.
        EXPECT_NEAR(20.0 * std::log10(host.parameter(5)), decibels, 1e-4);
    }
}

// Only the exact name "Init" is shown with the program's number appended. Program 4 is shown as
// "Init 5", while its stored name stays "Init". A name of 100 characters is cut to 63 and changes
// no other program.
TEST(BassPrograms, NumbersProgramsNamedInit) {
    OstrelHost host;
    ASSERT_TRUE(host.ready());
    host.selectProgram(4);
    char init[] = "Init";
    host.request(reqRenameProgram, 0, 0, init);
    EXPECT_EQ(host.text(reqProgramName), "Init 5");
    EXPECT_EQ(host.text(reqProgramNameAt, 4), "Init");

    char initial[] = "Initial";
    host.request(reqRenameProgram, 0, 0, initial);
    EXPECT_EQ(host.text(reqProgramName), "Initial");

    std::string tooLong(100, 'n');
    host.request(reqRenameProgram, 0, 0, tooLong.data());
    EXPECT_EQ(host.text(reqProgramName), std::string(63, 'n'));
    EXPECT_EQ(host.text(reqProgramNameAt, 3), "Fretless");
}

} // namespace
