// Playing allocates nothing: every allocation the process makes while notes are handled and
// rendered is counted.
#include "tests/voicer/VoicerFixture.h"

#include "tests/support/AllocationCounter.h"

namespace {

using VoicerRealtime = VoicerFixture;

// Voices are added and every buffer and event list is built before counting starts, so only
// allocations made while handling and rendering are counted.
TEST_F(VoicerRealtime, HandlingEventsAndRenderingAllocateNothing) {
    build(0);
    for (int i = 0; i < 128; ++i) {
        auto voice = std::make_unique<TestVoice>();
        voices.push_back(voice.get());
        voicer->addVoice(std::move(voice));
    }
    voicer->setMono(1, true);
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    HostEvents noteOns;
    HostEvents noteOffs;
    // A hundred keys alternate between channel 0 and the mono channel 1; note-ons fall at frames 0
    // to 297 and note-offs at 0 to 495.
    for (std::uint8_t key = 0; key < 100; ++key) {
        noteOns.add(static_cast<std::uint8_t>(0x90 | (key % 2)), key, 100, key * 3);
        noteOffs.add(static_cast<std::uint8_t>(0x80 | (key % 2)), key, 0, key * 5);
    }
    HostEvents controllers;
    // Sustain on, pitch bend, modulation, sustain off, reset all controllers, all notes off,
    // program change and channel pressure: each takes its own path through the event handler.
    controllers.add(0xB0, 64, 127).add(0xE0, 0, 70).add(0xB0, 1, 30).add(0xB0, 64, 0);
    controllers.add(0xB0, 121, 0).add(0xB0, 123, 0).add(0xC0, 4, 0).add(0xD0, 50, 0);

    AllocationCounter::start();
    for (int round = 0; round < 4; ++round) {
        voicer->handleEvents(noteOns.list());
        voicer->renderVoicesReplacing(nullptr, outputs, kBlock);
        voicer->handleEvents(controllers.list());
        voicer->handleEvents(noteOffs.list());
        voicer->renderVoicesReplacing(nullptr, outputs, kBlock);
    }
    EXPECT_EQ(AllocationCounter::stop(), 0);
    // Voices still sounding show that the counted renders had work to do.
    EXPECT_GT(voicer->activeVoiceCount(), 0);
}

} // namespace
