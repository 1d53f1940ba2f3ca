// Envelopes: curve tables, setting rules, segment lengths, stages and the shapes they render.
#include "synth/dsp/ADSRProcessor.h"
#include "synth/dsp/PellADSR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace Halvern {
namespace {

// One block as the voice sees it: the rendered values or the constant for every frame.
std::vector<float> renderBlock(ADSRProcessor& processor, std::int32_t frames) {
    // process either returns true with values pointing at the rendered frames, or returns false
    // with one constant for the whole block; starting the constant at −1 lets an unwritten
    // constant show.
    const float* values = nullptr;
    float constant = -1.0f;
    if (processor.process(values, constant, frames)) {
        return {values, values + frames};
    }
    return std::vector<float>(frames, constant);
}

// Renders blocks until the processor leaves the stage it is in; answers every value rendered.
std::vector<float> renderStage(ADSRProcessor& processor, std::int32_t blockFrames) {
    // Stops after the block in which the stage changes, so the result can run past the stage's own
    // end into the next stage. The guard ends the loop after 100000 blocks if the stage never
    // changes.
    const EnvelopeStage stage = processor.stage();
    std::vector<float> all;
    for (int guard = 0; processor.stage() == stage && guard < 100000; ++guard) {
        const std::vector<float> block = renderBlock(processor, blockFrames);
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

// envelope is declared before processor, so it is constructed first and its address is valid when
// processor takes it. The block size is set here because without one the envelope renders nothing
// (see EnvelopeBuffer).
struct Channel {
    PellADSR envelope;
    ADSRProcessor processor{&envelope};

    Channel(double sampleRate, std::int32_t blockFrames) : envelope(0, sampleRate) {
        envelope.setBlockSize(blockFrames);
    }
};

// fall follows ((4096 − i)/4096)^(1 + ln 10), an exponent of about 3.303, so entry 2048 reads
// about 0.101. Entries from 4092 on are exactly 0 in fall and 1 in rise, and rise also has an
// entry at 4096.
TEST(EnvelopeCurves, FallAlongThePowerCurveAndEndOnExactValues) {
    const EnvelopeCurves& curves = ADSR::curveTables();
    EXPECT_EQ(curves.rise[0], 0.0f);
    EXPECT_EQ(curves.fall[0], 1.0f);
    for (int i = 1; i < 4092; ++i) {
        const double expected = std::pow((4096 - i) / 4096.0, 1.0 + std::log(10.0));
        ASSERT_NEAR(curves.fall[i], expected, 1e-6) << "entry " << i;
        ASSERT_LE(curves.fall[i], curves.fall[i - 1]) << "entry " << i;
    }
    for (int i = 4092; i < 4096; ++i) {
        EXPECT_EQ(curves.fall[i], 0.0f) << "entry " << i;
        EXPECT_EQ(curves.rise[i], 1.0f) << "entry " << i;
    }
    EXPECT_EQ(curves.rise[4096], 1.0f);
}

// The curve reaches 10 s at 1.0 and about 1.01 s at 0.5, checked to 0.1%; settings of 0.00099 and
// 0 give exactly no time.
TEST(EnvelopeTimes, SettingsMapToSeconds) {
    const struct {
        float setting;
        double seconds;
    } cases[] = {{0.1f, 0.00498}, {0.15f, 0.01901}, {0.2f, 0.04916}, {0.25f, 0.1027},
                 {0.3f, 0.1876},  {0.5f, 1.0135},   {0.75f, 3.867},  {1.0f, 10.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ADSR::settingToSeconds(c.setting), c.seconds, c.seconds * 1e-3)
            << "setting " << c.setting;
    }
    EXPECT_EQ(ADSR::settingToSeconds(0.00099f), 0.0f);
    EXPECT_EQ(ADSR::settingToSeconds(0.0f), 0.0f);
}

// Frames are seconds times rate, truncated: 0.5 at 44100 Hz is 1.0135·44100 ≈ 44695.3, giving
// 44695, and 0.1 at 8000 Hz is 39.8, giving 39. A 0.15 decay at 8000 Hz keeps its 152 frames, so
// the 200-frame minimum holds for the release only.
TEST(EnvelopeTimes, SegmentLengthsInFramesAtEachRate) {
    const struct {
        double rate;
        float attack, decay, release;
        std::int32_t attackFrames, decayFrames, releaseFrames;
    } cases[] = {
        {44100, 0.5f, 0.3f, 0.75f, 44695, 8271, 170536},
        // A release below 0.15 takes the time of 0.15.
        {48000, 0.25f, 0.5f, 0.1f, 4930, 48647, 912},
        {96000, 0.0f, 1.0f, 0.2f, 0, 960000, 4719},
        // A 0.15 release is 152 frames here: the 200-frame minimum applies.
        {8000, 0.1f, 0.15f, 0.05f, 39, 152, 200},
    };
    for (const auto& c : cases) {
        PellADSR envelope(0, 44100);
        envelope.setSampleRate(c.rate);
        envelope.setAttack(c.attack);
        envelope.setDecay(c.decay);
        envelope.setRelease(c.release);
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(envelope.attackFrames(), c.attackFrames);
        EXPECT_EQ(envelope.decayFrames(), c.decayFrames);
        EXPECT_EQ(envelope.releaseFrames(), c.releaseFrames);
        EXPECT_EQ(envelope.attackDecayFrames(), c.attackFrames + c.decayFrames);
        EXPECT_EQ(envelope.totalFrames(), c.attackFrames + c.decayFrames + c.releaseFrames);
    }
}

// At construction the decay lasts 2167 frames (0.04916 × 44100, truncated) while its setting reads
// 0. setDecay(0) with the setting already 0 leaves those frames, but after a nonzero setting it
// gives 2 frames.
TEST(EnvelopeTimes, FirstDecayOfZeroKeepsTheConstructionTime) {
    PellADSR envelope(0, 44100);
    const std::int32_t constructed = 2167; // a 0.2 setting: 0.04916 s
    EXPECT_EQ(envelope.decayFrames(), constructed);
    EXPECT_EQ(envelope.releaseFrames(), constructed);
    EXPECT_EQ(envelope.decaySetting(), 0.0f);
    EXPECT_EQ(envelope.releaseSetting(), 0.2f);

    envelope.setDecay(0.0f);
    EXPECT_EQ(envelope.decayFrames(), constructed);
    envelope.setDecay(0.3f);
    envelope.setDecay(0.0f);
    EXPECT_EQ(envelope.decayFrames(), 2);
}

// With no attack set, the first frame is already the full level 2.0, and the block falls from
// there.
TEST(EnvelopeRender, ZeroAttackStartsAtTheTopOfTheDecay) {
    Channel channel(44100, 64);
    channel.envelope.setLevel(2.0f);
    channel.envelope.setSustain(0.5f);
    channel.processor.trigger();
    const std::vector<float> block = renderBlock(channel.processor, 64);
    EXPECT_EQ(block[0], 2.0f);
    EXPECT_LT(block[63], block[0]);
}

TEST(EnvelopeRender, AttackRisesAndDecayEndsOnSustainMidBlock) {
    Channel channel(44100, 256);
    channel.envelope.setAttack(0.1f); // 219 frames
    channel.envelope.setDecay(0.15f); // 838 frames
    channel.envelope.setSustain(0.25f);
    channel.envelope.setLevel(2.0f);
    channel.processor.trigger();

    // 1057/256 ≈ 4.13, so renderStage answers 1280 values, and the last 223 of them are sustain at
    // 0.25 × 2.0 = 0.5.
    const std::vector<float> attackDecay = renderStage(channel.processor, 256);
    ASSERT_EQ(channel.processor.stage(), EnvelopeStage::Sustain);
    ASSERT_EQ(attackDecay.size(), 5u * 256u); // 219 + 838 frames end inside the fifth block
    EXPECT_EQ(attackDecay[0], 0.0f);
    for (std::size_t i = 1; i < 219; ++i) {
        ASSERT_GE(attackDecay[i], attackDecay[i - 1]) << "frame " << i;
    }
    EXPECT_NEAR(attackDecay[218], 2.0f, 0.05f);
    // Frame 219, where the attack hands over to the decay, is compared with neither neighbour;
    // from frame 220 on the decay must not rise, and frame 1056, its last, must sit near 0.5.
    for (std::size_t i = 220; i < 219 + 838; ++i) {
        ASSERT_LE(attackDecay[i], attackDecay[i - 1]) << "frame " << i;
    }
    EXPECT_NEAR(attackDecay[219 + 837], 0.5f, 1e-3f);
    for (std::size_t i = 219 + 838; i < attackDecay.size(); ++i) {
        ASSERT_EQ(attackDecay[i], 0.5f) << "frame " << i;
    }
    // Sustain hands out one constant per block.
    const float* values = nullptr;
    float constant = 0.0f;
    EXPECT_FALSE(channel.processor.process(values, constant, 256));
    EXPECT_EQ(constant, 0.5f);
    EXPECT_EQ(values, nullptr);
}

// Whole blocks split each segment where its curve index reaches the table's end; rendered one
// frame at a time the same curve takes that decision at every frame.
TEST(EnvelopeRender, BlocksMatchFrameByFrameThroughEverySegment) {
    constexpr std::int32_t kBlock = 512;
    const struct {
        double rate;
        float attack, decay, release;
    } cases[] = {{44100, 0.1f, 0.15f, 0.2f},
                 {48000, 0.02f, 0.3f, 0.0f},
                 {8000, 0.35f, 0.0f, 0.6f},
                 {96000, 0.0f, 0.05f, 0.4f}};
    for (const auto& c : cases) {
        std::vector<float> runs[2];
        // Each case is rendered twice, in 512-frame blocks into runs[0] and one frame at a time
        // into runs[1], and the two runs must match float for float.
        for (const std::int32_t block : {kBlock, 1}) {
            PellADSR envelope(0, c.rate);
            envelope.setBlockSize(block);
            envelope.setAttack(c.attack);
            envelope.setDecay(c.decay);
            envelope.setSustain(0.4f);
            envelope.setRelease(c.release);
            envelope.setLevel(0.8f);
            std::vector<float>& run = runs[block == 1 ? 1 : 0];
            // Renders whole blocks from the start position until past the end position, appending
            // each full buffer, then cuts the run back to the end position. Since each run starts
            // empty at frame 0, its size always equals the next position, and the last block's
            // overshoot is dropped.
            const auto renderFromTo = [&](std::int32_t from, std::int32_t to) {
                for (std::int32_t position = from; position < to; position += block) {
                    static_cast<void>(envelope.renderSegment(position, block, 0.7));
                    run.insert(run.end(), envelope.buffer(), envelope.buffer() + block);
                }
                run.resize(static_cast<std::size_t>(to));
            };
            // The release begins where attack and decay end; it runs on past its own end.
            renderFromTo(0, envelope.attackDecayFrames());
            renderFromTo(envelope.attackDecayFrames(), envelope.totalFrames() + kBlock);
        }
        ASSERT_EQ(runs[0].size(), runs[1].size());
        for (std::size_t i = 0; i < runs[1].size(); ++i) {
            ASSERT_EQ(runs[0][i], runs[1][i]) << "rate " << c.rate << ", frame " << i;
        }
    }
}

// The 0.5 attack lasts 44695 frames, so after 64 frames it is barely above 0; the release must
// start from exactly that value rather than from the 0.8 sustain.
TEST(EnvelopeRender, ReleaseDuringAttackStartsFromTheLastAttackValue) {
    Channel channel(44100, 64);
    channel.envelope.setAttack(0.5f);
    channel.envelope.setSustain(0.8f);
    channel.processor.trigger();
    const std::vector<float> attack = renderBlock(channel.processor, 64);
    ASSERT_GT(attack[63], 0.0f);
    ASSERT_LT(attack[63], 0.01f);

    channel.processor.startRelease(false);
    const std::vector<float> release = renderBlock(channel.processor, 64);
    EXPECT_EQ(release[0], attack[63]);
    EXPECT_LE(release[63], release[0]);
}

// Starting from sustain 0.5, the release must never rise. Its last frame must be exactly 0 or
// below 0.5 × 3e-8, and every later frame of the block in which the processor turned idle must be
// exactly 0.
TEST(EnvelopeRender, ReleaseEndsOnZeroAndStaysThere) {
    const struct {
        double rate;
        float release;
        std::int32_t releaseFrames;
        bool endsOnExactZero; // releases of 1024 frames or more
    } cases[] = {{44100, 0.3f, 8271, true}, {8000, 0.1f, 200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        Channel channel(c.rate, 64);
        channel.envelope.setSustain(0.5f);
        channel.envelope.setRelease(c.release);
        ASSERT_EQ(channel.envelope.releaseFrames(), c.releaseFrames);
        channel.processor.trigger();
        renderStage(channel.processor, 64);
        ASSERT_EQ(channel.processor.stage(), EnvelopeStage::Sustain);
        channel.processor.startRelease(false);

        const std::vector<float> release = renderStage(channel.processor, 64);
        EXPECT_EQ(channel.processor.stage(), EnvelopeStage::Idle);
        ASSERT_GE(release.size(), static_cast<std::size_t>(c.releaseFrames));
        EXPECT_EQ(release[0], 0.5f);
        for (std::int32_t i = 1; i < c.releaseFrames; ++i) {
            ASSERT_LE(release[i], release[i - 1]) << "frame " << i;
        }
        const float last = release[c.releaseFrames - 1];
        if (c.endsOnExactZero) {
            EXPECT_EQ(last, 0.0f);
        } else {
            EXPECT_LT(last, 0.5f * 3e-8f);
        }
        for (std::size_t i = c.releaseFrames; i < release.size(); ++i) {
            ASSERT_EQ(release[i], 0.0f) << "frame " << i;
        }
        // Idle costs nothing and hands out 0.
        EXPECT_EQ(renderBlock(channel.processor, 64), std::vector<float>(64, 0.0f));
    }
}

// The note ends in the block where the decay reaches a silent sustain, however the blocks fall.
TEST(EnvelopeStages, SustainZeroEndsTheNoteWhereTheDecayEnds) {
    // The defaults give no attack and a 2167-frame decay. With 64-frame blocks the note ends after
    // 34 blocks, 2176 frames, 9 past the decay's end; with 7-frame blocks it ends after 310
    // blocks, 2170 frames.
    for (const std::int32_t block : {7, 64}) {
        Channel channel(44100, 64);
        channel.envelope.setLevel(2.0f);
        channel.envelope.setSustain(0.0f);
        channel.processor.trigger();
        const std::vector<float> sounded = renderStage(channel.processor, block);
        EXPECT_EQ(channel.processor.stage(), EnvelopeStage::Idle);
        const auto end = static_cast<std::size_t>(channel.envelope.attackDecayFrames());
        ASSERT_GE(sounded.size(), end);
        EXPECT_LT(sounded.size() - end, static_cast<std::size_t>(block)) << block;
        EXPECT_EQ(renderBlock(channel.processor, 64), std::vector<float>(64, 0.0f));
    }
}

// Sustain is read afresh each block, so 0.3 shows at once, but the release starts from 0.6, the
// value the decay ended on.
TEST(EnvelopeStages, SustainChangeIsHeardAtOnceButReleaseStartsFromTheDecayEnd) {
    Channel channel(44100, 64);
    channel.envelope.setSustain(0.6f);
    channel.processor.trigger();
    renderStage(channel.processor, 64);
    ASSERT_EQ(channel.processor.stage(), EnvelopeStage::Sustain);

    channel.envelope.setSustain(0.3f);
    EXPECT_EQ(renderBlock(channel.processor, 64)[0], 0.3f);
    channel.processor.startRelease(false);
    EXPECT_EQ(renderBlock(channel.processor, 64)[0], 0.6f);
}

// A second startRelease after going idle rewinds to the release's start at attackDecayFrames and
// replays from the first release's opening value.
TEST(EnvelopeStages, ReleaseOfAnIdleProcessorRepeatsFromTheSameLevel) {
    Channel channel(44100, 64);
    channel.envelope.setSustain(0.7f);
    channel.processor.trigger();
    renderStage(channel.processor, 64);
    channel.processor.startRelease(false);
    const std::vector<float> first = renderStage(channel.processor, 64);
    ASSERT_EQ(channel.processor.stage(), EnvelopeStage::Idle);

    channel.processor.startRelease(false);
    EXPECT_EQ(channel.processor.stage(), EnvelopeStage::Release);
    EXPECT_EQ(channel.processor.position(), channel.envelope.attackDecayFrames());
    EXPECT_EQ(renderBlock(channel.processor, 64)[0], first[0]);
}

// Two processors share one envelope. While stolen runs its quick release, the shared release
// setting must read 0.75 after every block, its frame count must be unchanged at the end, and the
// other processor must still be releasing.
TEST(EnvelopeStages, QuickReleaseBorrowsTheSharedReleaseForItsOwnRenderOnly) {
    Channel channel(44100, 64);
    ADSRProcessor stolen(&channel.envelope);
    stolen.setQuickReleaseSetting(0.15); // 838 frames
    channel.envelope.setRelease(0.75f);  // 170536 frames
    channel.processor.trigger();
    stolen.trigger();
    // Both advance one block per pass, so each has rendered the same frames when the loop ends.
    while (channel.processor.stage() != EnvelopeStage::Sustain) {
        renderBlock(channel.processor, 64);
        renderBlock(stolen, 64);
    }
    channel.processor.startRelease(false);
    stolen.startRelease(true);

    int blocks = 0;
    while (stolen.stage() != EnvelopeStage::Idle && blocks < 100) {
        renderBlock(channel.processor, 64);
        renderBlock(stolen, 64);
        ++blocks;
        ASSERT_EQ(channel.envelope.releaseSetting(), 0.75f);
    }
    EXPECT_EQ(blocks, 14); // 838 frames end in the fourteenth block of 64
    EXPECT_EQ(channel.processor.stage(), EnvelopeStage::Release);
    EXPECT_EQ(channel.envelope.releaseFrames(), 170536);
}

// After 200 blocks, 12800 frames of a release lasting about 44695 frames, the level is below 0.9.
// A quick release then rewinds to the release's start and begins from exactly that level, cast to
// float.
TEST(EnvelopeStages, QuickReleaseRestartsARunningReleaseFromWhereItIs) {
    Channel channel(44100, 64);
    channel.envelope.setRelease(0.5f);
    channel.processor.trigger();
    renderStage(channel.processor, 64);
    channel.processor.startRelease(false);
    for (int i = 0; i < 200; ++i) {
        renderBlock(channel.processor, 64);
    }
    const double reached = channel.envelope.currentLevel();
    ASSERT_LT(reached, 0.9);

    channel.processor.startRelease(true);
    EXPECT_EQ(channel.processor.position(), channel.envelope.attackDecayFrames());
    const std::vector<float> restarted = renderBlock(channel.processor, 64);
    EXPECT_EQ(restarted[0], static_cast<float>(reached));
    EXPECT_LT(restarted[63], restarted[0]);
}

// A setter marks the envelope dirty and the next rendered block clears it, so a change made
// mid-attack takes effect in that very block.
TEST(EnvelopeStages, SettingsReachRenderingAtTheNextBlock) {
    Channel channel(44100, 64);
    channel.envelope.setAttack(0.5f);
    channel.envelope.setSustain(0.2f);
    channel.processor.trigger();
    renderBlock(channel.processor, 64);
    EXPECT_FALSE(channel.envelope.dirty());

    channel.envelope.setAttack(0.0f);
    EXPECT_TRUE(channel.envelope.dirty());
    const std::vector<float> block = renderBlock(channel.processor, 64);
    EXPECT_FALSE(channel.envelope.dirty());
    // Past the new, empty attack: the block is decay, starting near the top.
    EXPECT_GT(block[0], 0.9f);
    EXPECT_LT(block[63], block[0]);
}

// Even after trigger, process answers false with a null pointer and a constant of 0 when no block
// size was set; a processor built with no envelope answers the same.
TEST(EnvelopeBuffer, WithoutABlockSizeTheEnvelopeIsSilent) {
    PellADSR envelope(0, 44100);
    ADSRProcessor processor(&envelope);
    processor.trigger();
    const float* values = nullptr;
    float constant = -1.0f;
    EXPECT_FALSE(processor.process(values, constant, 64));
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(constant, 0.0f);

    ADSRProcessor unattached;
    unattached.trigger();
    EXPECT_FALSE(unattached.process(values, constant, 64));
    EXPECT_EQ(constant, 0.0f);
}

// The buffer is 16-byte aligned. Block sizes of 32 and 100, at or below the 128 already held, keep
// the same buffer while blockSize reports the new size, and growing to 512 keeps the alignment.
TEST(EnvelopeBuffer, GrowsOnlyAndBoundsEveryRender) {
    Channel channel(44100, 128);
    const float* grown = channel.envelope.buffer();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(grown) % 16, 0u);

    channel.envelope.setBlockSize(32);
    EXPECT_EQ(channel.envelope.buffer(), grown);
    EXPECT_EQ(channel.envelope.blockSize(), 32);
    channel.envelope.setBlockSize(100);
    EXPECT_EQ(channel.envelope.buffer(), grown);

    channel.envelope.setBlockSize(512);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(channel.envelope.buffer()) % 16, 0u);

    // A block longer than the buffer renders only what the buffer holds.
    channel.envelope.setAttack(0.5f);
    channel.processor.trigger();
    const float* values = nullptr;
    float constant = 0.0f;
    ASSERT_TRUE(channel.processor.process(values, constant, 2000));
    EXPECT_EQ(channel.processor.position(), 512);
}

} // namespace
} // namespace Halvern
