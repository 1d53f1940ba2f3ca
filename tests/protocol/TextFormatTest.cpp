/*
 * Checks the text formatters by running each into a 64-byte buffer prefilled with kUntouched, then
 * reading back both the text and whether any byte past maxLen + 1 changed. The cases pin fixed
 * eight-character floats, "Huge!" for non-finite or too-large values, "-oo" for gains at or below
 * zero, and every result cut to maxLen.
 */
#include "protocol/TextFormat.h"
#include "tests/protocol/BareEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Fill byte; any guard byte that no longer holds it was written by the formatter.
constexpr char kUntouched = 'x';

struct Written {
    std::string text;
    bool stayedInBuffer; // nothing written past text[maxLen]
};

// Runs a formatter on a buffer of maxLen + 1 bytes followed by guard bytes.
template <class Format> Written formatted(std::int32_t maxLen, Format format) {
    // Guard bytes are checked only up to index 63, so maxLen must stay well under 64 for the check
    // to mean anything.
    char buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), kUntouched);
    format(buffer, maxLen);
    bool stayed = true;
    // The formatter may use maxLen characters plus the terminator, so with maxLen 8 the guard
    // starts at index 9.
    for (std::size_t i = static_cast<std::size_t>(maxLen) + 1; i < sizeof buffer; ++i)
        stayed = stayed && buffer[i] == kUntouched;
    // strnlen stops at the buffer's end, so a missing terminator yields 64 characters instead of a
    // read past the array.
    return {std::string(buffer, strnlen(buffer, sizeof buffer)), stayed};
}

struct FloatCase {
    float value;
    std::int32_t maxLen;
    const char* expected;
};

// Lets gtest name a failing case as, say, "-6 cut to 4" instead of dumping its bytes.
void PrintTo(const FloatCase& c, std::ostream* out) {
    *out << c.value << " cut to " << c.maxLen;
}

class FormatFloat : public testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloat, WritesEightCharactersCutToMaxLen) {
    const FloatCase& c = GetParam();
    const Written w = formatted(
        c.maxLen, [&](char* t, std::int32_t n) { KytPlugin::formatFloat(c.value, t, n); });
    EXPECT_EQ(w.text, c.expected);
    EXPECT_TRUE(w.stayedInBuffer);
}

// 12345678 cut to 8 gives 12345678, dropping the point that 10 allows. -10000000 is Huge! while
// 9999999 fits, so negatives give one digit to the sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatFloat,
    testing::Values(FloatCase{0.0f, 8, "0.000000"}, FloatCase{-6.0f, 8, "-6.00000"},
                    FloatCase{1.5f, 8, "1.500000"}, FloatCase{123456789.0f, 8, "Huge!"},
                    FloatCase{123.25f, 8, "123.2500"}, FloatCase{-0.5f, 8, "-0.50000"},
                    // All integer digits survive up to the "Huge!" limits.
                    FloatCase{12345678.0f, 10, "12345678."},
                    FloatCase{-1234567.0f, 10, "-1234567."}, FloatCase{9999999.0f, 10, "9999999."},
                    FloatCase{-10000000.0f, 10, "Huge!"},
                    FloatCase{std::numeric_limits<float>::quiet_NaN(), 8, "Huge!"},
                    FloatCase{-std::numeric_limits<float>::infinity(), 8, "Huge!"},
                    // Cut to maxLen.
                    FloatCase{-6.0f, 4, "-6.0"}, FloatCase{123456789.0f, 3, "Hug"},
                    FloatCase{1.5f, 0, ""}, FloatCase{12345678.0f, 8, "12345678"}));

// 20·log10(0.5) is -6.0206, cut to four characters as -6.0; 0.8 gives -1.938, cut to -1.9; 10
// gives 20. The last case shows the -oo text is cut like any other.
TEST(FormatDecibels, ShowsMinusInfinityForSilenceAndTwentyLogOtherwise) {
    const struct {
        float gain;
        std::int32_t maxLen;
        const char* expected;
    } cases[] = {{0.0f, 8, "-oo"},  {-1.0f, 8, "-oo"}, {1.0f, 8, "0.000000"},
                 {0.5f, 4, "-6.0"}, {0.8f, 4, "-1.9"}, {10.0f, 8, "20.00000"},
                 {0.0f, 2, "-o"}};
    for (const auto& c : cases) {
        const Written w = formatted(
            c.maxLen, [&](char* t, std::int32_t n) { KytPlugin::formatDecibels(c.gain, t, n); });
        EXPECT_EQ(w.text, c.expected) << "gain " << c.gain;
        EXPECT_TRUE(w.stayedInBuffer) << "gain " << c.gain;
    }
}

TEST(FormatInteger, WritesDigitsWithSignUpToHuge) {
    const struct {
        std::int32_t value;
        std::int32_t maxLen;
        const char* expected;
    } cases[] = {{0, 8, "0"},
                 {-42, 8, "-42"},
                 {99999999, 10, "99999999"},
                 {100000000, 10, "Huge!"},
                 {std::numeric_limits<std::int32_t>::min(), 20, "-2147483648"},
                 {12345, 3, "123"}};
    for (const auto& c : cases) {
        const Written w = formatted(
            c.maxLen, [&](char* t, std::int32_t n) { KytPlugin::formatInteger(c.value, t, n); });
        EXPECT_EQ(w.text, c.expected) << "value " << c.value;
        EXPECT_TRUE(w.stayedInBuffer) << "value " << c.value;
    }
}

// At 44100 Hz, 441 frames last 10 ms and repeat at 100 Hz. Zero frames yields 0.000000 rather than
// Huge!.
TEST(FormatFrames, ConvertsThroughTheSampleRate) {
    BareEffect effect;
    effect.changeSampleRate(44100.0f);
    auto text = [&](auto member, std::int32_t frames) {
        return formatted(8, [&](char* t, std::int32_t n) { (effect.*member)(frames, t, n); }).text;
    };
    EXPECT_EQ(text(&AudioEffect::formatFramesAsHertz, 441), "100.0000");
    EXPECT_EQ(text(&AudioEffect::formatFramesAsHertz, 0), "0.000000");
    EXPECT_EQ(text(&AudioEffect::formatFramesAsMilliseconds, 441), "10.00000");
}

// A negative maxLen and a null buffer must both leave memory alone.
TEST(FormatFloat, WritesNothingWithoutRoom) {
    char buffer[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    KytPlugin::formatFloat(1.0f, buffer, -1);
    KytPlugin::formatFloat(1.0f, nullptr, 8); // must not crash
    EXPECT_EQ(buffer[0], kUntouched);
}

} // namespace
