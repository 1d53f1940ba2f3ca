// The synthesizer's audio thread allocates nothing: every allocation the process makes while
// events are taken and blocks rendered is counted, with program changes, every mapped controller
// and mono channels in the stream.
#include "synth/engine/ProgramParameters.h"
#include "tests/support/AllocationCounter.h"
#include "tests/synth/engine/EngineFixture.h"

namespace Halvern {
namespace {

std::intptr_t host(EffectRecord*, std::int32_t request, std::int32_t, std::intptr_t, void*, float) {
    return request == hostVersion ? 2400 : 0;
}

TEST(EngineRealtime, TakingEventsAndRenderingAllocateNothing) {
    constexpr std::int32_t kFrames = 128;
    Pell effect(&host); // the synthesizer's own voices
    ASSERT_NE(effect.voices(), nullptr);
    effect.changeSampleRate(44100.0f);
    effect.changeMaxBlockSize(kFrames);
    effect.activateAudio();
    effect.applyEditorValue(ParameterId::monoPoly, 1.0f); // channel 0 plays mono

    EventBatch notes;
    for (std::uint8_t i = 0; i < 40; ++i) {
        notes.add(static_cast<std::uint8_t>(0x90 | (i % 4)), static_cast<std::uint8_t>(40 + i), 90,
                  i * 3);
    }
    EventBatch changes;
    changes.add(0xC0, 9, 0).add(0xC2, 30, 0); // the editor's channel and another one
    for (std::int32_t number = 0; number < 128; ++number) {
        if (kControllerParameters[number] >= 0) {
            changes.add(0xB1, static_cast<std::uint8_t>(number), 100);
        }
    }
    EventBatch noteOffs;
    for (std::uint8_t i = 0; i < 40; ++i) {
        noteOffs.add(static_cast<std::uint8_t>(0x80 | (i % 4)), static_cast<std::uint8_t>(40 + i),
                     0, i * 5);
    }
    Block block(3 * kFrames); // a longer block than announced is rendered in parts

    AllocationCounter::start();
    for (int round = 0; round < 4; ++round) {
        effect.consumeEvents(notes.list());
        effect.renderReplacing(nullptr, block.pointers.data(), kFrames);
        effect.consumeEvents(changes.list());
        effect.consumeEvents(notes.list());
        effect.renderReplacing(nullptr, block.pointers.data(), 3 * kFrames);
        effect.consumeEvents(noteOffs.list());
        effect.renderReplacing(nullptr, block.pointers.data(), kFrames);
    }
    EXPECT_EQ(AllocationCounter::stop(), 0);
    EXPECT_GT(effect.voices()->activeVoiceCount(), 0);
}

} // namespace
} // namespace Halvern
