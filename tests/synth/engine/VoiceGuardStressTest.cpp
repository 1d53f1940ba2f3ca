// The audio thread renders and takes MIDI while the interface thread selects channels and
// programs, copies, pastes, compares, loads banks and programs, writes parameters and switches
// audio off and on. Run under ThreadSanitizer this shows that the voice guard orders every
// access to the voice lists.
#include "tests/support/Lcg.h"
#include "tests/synth/engine/EngineFixture.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace Halvern {
namespace {

using TestSupport::Lcg;

std::intptr_t host(EffectRecord*, std::int32_t request, std::int32_t, std::intptr_t, void*, float) {
    return request == hostVersion ? 2400 : 0;
}

EventBatch randomEvents(Lcg& random) {
    EventBatch batch;
    for (int i = 0; i < 8; ++i) {
        const auto channel = static_cast<std::uint8_t>(random.next(16));
        const auto delta = static_cast<std::int32_t>(random.next(200));
        switch (random.next(8)) {
        case 0:
        case 1:
        case 2:
            batch.add(0x90 | channel, static_cast<std::uint8_t>(36 + random.next(48)),
                      static_cast<std::uint8_t>(1 + random.next(127)), delta);
            break;
        case 3:
        case 4:
            batch.add(0x80 | channel, static_cast<std::uint8_t>(36 + random.next(48)), 0, delta);
            break;
        case 5: {
            const std::uint8_t controllers[] = {1, 7, 10, 64, 74, 126, 41, 43, 44};
            batch.add(0xB0 | channel, controllers[random.next(9)],
                      static_cast<std::uint8_t>(random.next(128)));
            break;
        }
        case 6:
            batch.add(0xC0 | channel, static_cast<std::uint8_t>(random.next(128)), 0);
            break;
        default:
            batch.add(0xE0 | channel, 0, static_cast<std::uint8_t>(random.next(128)));
            break;
        }
    }
    return batch;
}

// Bank and program blocks saved before playing, for the host to load while it plays.
struct SavedState {
    std::vector<std::uint8_t> bank;
    std::vector<std::uint8_t> program;
};

std::vector<std::uint8_t> exported(Pell& effect, bool programOnly) {
    void* data = nullptr;
    const std::int32_t bytes = effect.exportStateBlock(&data, programOnly);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    return {begin, begin + bytes};
}

// One interface action on the effect, as an editor or a host would send it.
void interfaceAction(Pell& effect, SavedState& saved, Lcg& random) {
    switch (random.next(15)) {
    case 0:
        effect.writeParameterAndNotify(ParameterId::currentChannel, random.unit());
        break;
    case 1:
        effect.writeParameterAndNotify(ParameterId::copy, 1.0f);
        break;
    case 2:
        effect.writeParameterAndNotify(ParameterId::paste, 1.0f);
        break;
    case 3:
        effect.writeParameterAndNotify(ParameterId::compare, 1.0f);
        break;
    case 4:
        effect.writeParameterAndNotify(ParameterId::channelProgram, random.unit());
        break;
    case 5:
        effect.applyEditorValue(
            static_cast<std::int32_t>(ParameterId::channelOutput + random.next(5)), random.unit());
        break;
    case 6:
        effect.deactivateAudio();
        effect.activateAudio();
        break;
    case 7:
        effect.renameProgram(static_cast<std::int32_t>(random.next(128)), "Renamed while playing");
        break;
    case 8:
        effect.writeParameterAndNotify(static_cast<std::int32_t>(random.next(37)), random.unit());
        break;
    case 10:
        static_cast<void>(effect.importStateBlock(
            saved.bank.data(), static_cast<std::int32_t>(saved.bank.size()), false));
        break;
    case 11:
        static_cast<void>(effect.importStateBlock(
            saved.program.data(), static_cast<std::int32_t>(saved.program.size()), true));
        break;
    case 9:
        static_cast<void>(effect.readParameter(static_cast<std::int32_t>(random.next(592))));
        static_cast<void>(effect.editorValue(static_cast<std::int32_t>(random.next(47))));
        break;
    default:
        effect.writeParameter(static_cast<std::int32_t>(random.next(592)), random.unit());
        break;
    }
}

TEST(VoiceGuardStress, InterfaceCommandsNeverMeetARenderPass) {
    Pell effect(&host);
    PellVoices* engine = effect.voices();
    ASSERT_NE(engine, nullptr);
    effect.changeSampleRate(44100.0f);
    effect.changeMaxBlockSize(64);
    effect.activateAudio();
    effect.applyEditorValue(ParameterId::maxVoices, 1.0f);
    SavedState saved{exported(effect, false), exported(effect, true)};
    ASSERT_FALSE(saved.bank.empty());
    ASSERT_FALSE(saved.program.empty());

    constexpr int kBlocks = 3000;
    std::atomic<bool> playing{true};
    std::thread audio([&] {
        Lcg random(7);
        Block block(200);
        for (int i = 0; i < kBlocks; ++i) {
            EventBatch events = randomEvents(random);
            effect.consumeEvents(events.list());
            // Now and then a block longer than the host announced.
            const std::int32_t frames = random.next(10) == 0 ? 200 : 64;
            effect.renderReplacing(nullptr, block.pointers.data(), frames);
        }
        playing = false;
    });

    Lcg random(11);
    int actions = 0;
    while (playing) {
        interfaceAction(effect, saved, random);
        ++actions;
    }
    audio.join();
    EXPECT_GT(actions, 0);

    // The lists came through whole: cutting everything gives back every voice and empties every
    // mono list, and every channel can play again.
    effect.deactivateAudio();
    EXPECT_EQ(engine->activeVoiceCount(), 0);
    for (std::int32_t c = 0; c < 16; ++c) {
        EXPECT_EQ(engine->monoList(c).count(), 0) << c;
    }
    effect.activateAudio();
    effect.applyEditorValue(ParameterId::maxVoices, 1.0f);
    Block block(64);
    for (std::int32_t c = 0; c < 16; ++c) {
        EventBatch notes;
        notes.add(static_cast<std::uint8_t>(0x90 | c), 60, 100);
        effect.consumeEvents(notes.list());
    }
    effect.renderReplacing(nullptr, block.pointers.data(), 64);
    EXPECT_EQ(engine->activeVoiceCount(), 16);
}

} // namespace
} // namespace Halvern
