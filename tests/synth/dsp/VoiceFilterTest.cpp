// Voice filters: resonance mapping, gain at zero frequency, frozen and saturated cutoffs, the
// 4-pole feedback amount and its bounded tap.
#include "synth/dsp/VoiceFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace Halvern {
namespace {

// A fixed, deterministic full-scale test signal.
std::vector<double> noise(int frames) {
    // A fixed seed makes every run produce the same signal.
    std::vector<double> signal(frames);
    unsigned state = 12345;
    for (double& v : signal) {
        // A linear congruential step. Bits 8 to 23 then give a value 0 to 65535, mapped to -1 up
        // to 0.99997.
        state = state * 1103515245u + 12345u;
        v = static_cast<double>((state >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
    return signal;
}

TEST(VoiceFilter, ResonanceMapsToDampingAndCompensation) {
    // For the 2-pole filter, damping up to r = 0.66 follows 1 - 2r², so 0.3 gives 0.82, and
    // compensation is at least 1, else 8r³, so 0.8 gives 4.096. For the 4-pole filter the
    // resonance is r itself and compensation stays 1.
    const struct {
        double r;
        bool fourPole;
        double k, compensation;
    } cases[] = {
        {0.0, false, 1.0, 1.0},         {0.3, false, 0.82, 1.0},
        {0.5, false, 0.5, 1.0},         {0.66, false, 0.1288, 2.299968},
        {0.8, false, 0.0830306, 4.096}, {1.0, false, 0.0156131, 8.0},
        {0.7, true, 0.7, 1.0},          {1.0, true, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        VoiceFilter filter;
        filter.setFilterResonance(c.r, c.fourPole);
        // Each mode is checked through the setting it changes: damping for the 2-pole filter and
        // resonance for the 4-pole.
        const double k = c.fourPole ? filter.fourPole().resonance() : filter.twoPole().damping();
        EXPECT_NEAR(k, c.k, 1e-6) << c.r << (c.fourPole ? " 4-pole" : " 2-pole");
        EXPECT_NEAR(filter.compensation(), c.compensation, 1e-9) << c.r;
    }
}

TEST(VoiceFilter, GainAtZeroFrequency) {
    // 2-pole: k. 4-pole: 1 without feedback, 1 / (1 + fb) with it.
    for (const double r : {0.0, 0.4, 0.8, 1.0}) {
        VoiceFilter filter;
        filter.setFilterResonance(r, false);
        double y = 0.0;
        // At cutoff 0.3 with high resonance the filter takes many frames to settle, so the last
        // output is the steady gain times 0.5.
        for (int i = 0; i < 200000; ++i) {
            y = filter.filter2Pole(0.5, 0.3f);
        }
        EXPECT_NEAR(y, 0.5 * filter.twoPole().damping(), 1e-6) << "2-pole, resonance " << r;
    }
    for (const double r : {0.0, 0.5}) {
        for (const float u : {0.1f, 0.5f, 1.0f}) {
            VoiceFilter filter;
            filter.setFilterResonance(r, true);
            double y = 0.0;
            for (int i = 0; i < 20000; ++i) {
                y = filter.filter4Pole(0.5, u);
            }
            const double fb = filter.fourPole().feedbackAmount(u);
            // With resonance 0 the feedback is 0, so the output settles at 0.5 itself.
            EXPECT_NEAR(y, 0.5 / (1.0 + fb), 1e-5) << "4-pole, resonance " << r << ", u " << u;
        }
    }
}

TEST(VoiceFilter, CutoffAtOrBelowZeroFreezesBothFilters) {
    const std::vector<double> input = noise(400);
    for (const float u : {0.0f, -0.5f}) {
        VoiceFilter filter;
        filter.setFilterResonance(0.9, false);
        // One call per filter type, so both filters resonate.
        filter.setFilterResonance(0.9, true);
        double held2 = 0.0;
        float held4 = 0.0f;
        for (int i = 0; i < 200; ++i) {
            held2 = filter.filter2Pole(input[i], 0.4f);
            held4 = filter.filter4Pole(input[i], 0.4f);
        }
        // With a cutoff at or below zero each filter repeats its last output exactly, whatever the
        // input.
        for (int i = 200; i < 400; ++i) {
            ASSERT_EQ(filter.filter2Pole(input[i], u), held2) << "frame " << i;
            ASSERT_EQ(filter.filter4Pole(input[i], u), held4) << "frame " << i;
        }
    }
}

TEST(VoiceFilter, CutoffSaturates) {
    const std::vector<double> input = noise(2000);
    // Both outputs are interleaved per frame, so a change in either filter shows up in the
    // comparison.
    const auto run = [&input](float u2, float u4) {
        VoiceFilter filter;
        filter.setFilterResonance(0.6, false);
        filter.setFilterResonance(0.6, true);
        std::vector<double> out;
        for (const double x : input) {
            out.push_back(filter.filter2Pole(x, u2));
            out.push_back(filter.filter4Pole(x, u4));
        }
        return out;
    };
    // 2-pole: u * 1.4 >= 1.2. 4-pole: u >= 1.
    EXPECT_EQ(run(0.8572f, 1.0f), run(3.0f, 7.0f));
    // 0.8 * 1.4 = 1.12 is below 1.2, so the 2-pole output must differ.
    EXPECT_NE(run(0.8f, 1.0f), run(3.0f, 7.0f));
    // At 0.95 the 4-pole filter is below its limit of 1.
    EXPECT_NE(run(3.0f, 0.95f), run(3.0f, 7.0f));
}

TEST(VoiceFilter, FourPoleFeedbackAmount) {
    const struct {
        double k;
        float u;
        float fb;
    } cases[] = {
        {1.0, 0.0f, 4.5f}, {1.0, 1.0f, 1.125f - 0.1998042f}, {0.5, 0.5f, 1.125f - 0.0062443f},
        {0.1, 1.0f, 0.0f}, // low resonance: the f^5 term leaves no feedback at high cutoff
        {0.0, 0.3f, 0.0f},
    };
    for (const auto& c : cases) {
        FourPoleFilter filter;
        filter.setResonance(c.k);
        EXPECT_NEAR(filter.feedbackAmount(c.u), c.fb, 1e-5) << c.k << ", u " << c.u;
    }
}

TEST(VoiceFilter, FullScaleInputKeepsTheFeedbackTapWithinOne) {
    // A full-scale square switching every 50 frames drives the filter at full resonance across low
    // to full cutoffs.
    for (const float u : {0.02f, 0.2f, 0.6f, 1.0f}) {
        FourPoleFilter filter;
        filter.setResonance(1.0);
        const float fb = filter.feedbackAmount(u);
        float largestTap = 0.0f;
        for (int i = 0; i < 40000; ++i) {
            const double input = (i / 50) % 2 == 0 ? 1.0 : -1.0;
            const float y = filter.process(input, u);
            ASSERT_TRUE(std::isfinite(y)) << "u " << u << ", frame " << i;
            // The feedback applied, fb times the tap, never exceeds fb, so the tap stays within
            // one in magnitude.
            ASSERT_LE(std::abs(fb * filter.feedbackTap()), fb) << "u " << u << ", frame " << i;
            largestTap = std::max(largestTap, std::abs(filter.feedbackTap()));
        }
        if (u < 0.5f) {
            // At low cutoffs the tap must reach exactly 1, proving the bound was actually applied.
            EXPECT_EQ(largestTap, 1.0f) << "u " << u << ": the limit never came into play";
        }
    }
}

// The grouped render path runs the 4-pole filter in double precision without rounding each
// stage: up to rounding it is the same filter, resonant and self-oscillating included.
TEST(VoiceFilter, UnroundedFourPoleMatchesTheRoundedOneUpToRounding) {
    const std::vector<double> input = noise(44100);
    // Self-oscillation at full resonance carries rounding further, yet 60 dB below the signal.
    const struct {
        double k;
        double tolerance; // relative to the peak
    } cases[] = {{0.0, 1e-5}, {0.5, 1e-5}, {0.9, 1e-5}, {1.0, 1e-3}};
    // Both filters start alike, and each frame the rounded filter's control values feed both.
    for (const auto [k, tolerance] : cases) {
        FourPoleFilter rounded;
        FourPoleFilter unrounded;
        rounded.setResonance(k);
        unrounded.setResonance(k);
        double largest = 0.0;
        double peak = 0.0;
        for (std::size_t i = 0; i < input.size(); ++i) {
            // The cutoff sweeps up and down through its whole range and past both ends.
            const auto u =
                static_cast<float>(0.55 + 0.6 * std::sin(static_cast<double>(i) / 3000.0));
            const FourPoleFilter::Control c = rounded.control(u);
            const double x = 0.5 * input[i];
            const double y = rounded.processWith(x, c);
            const double z = unrounded.processUnrounded(x, c.a, c.b, c.fb);
            largest = std::max(largest, std::abs(y - z));
            peak = std::max(peak, std::abs(y));
        }
        EXPECT_GT(peak, 0.1) << "resonance " << k;
        // A difference above zero shows that the two paths really compute differently.
        EXPECT_GT(largest, 0.0) << "resonance " << k << ": no rounding differs?";
        EXPECT_LT(largest, peak * tolerance) << "resonance " << k;
    }
}

TEST(VoiceFilter, ClearingSilencesBothFilters) {
    VoiceFilter filter;
    filter.setFilterResonance(1.0, false);
    filter.setFilterResonance(1.0, true);
    for (const double x : noise(500)) {
        static_cast<void>(filter.filter2Pole(x, 0.5f));
        static_cast<void>(filter.filter4Pole(x, 0.2f));
    }
    // After clearing, zero input must give exactly zero from both filters, with no ringing left.
    filter.clearFilter();
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(filter.filter2Pole(0.0, 0.5f), 0.0);
        ASSERT_EQ(filter.filter4Pole(0.0, 0.2f), 0.0f);
    }
    EXPECT_EQ(filter.fourPole().feedbackTap(), 0.0f);
}

} // namespace
} // namespace Halvern
