// kyt play's two threads on one plug-in: the audio thread processes periods whose controllers
// make the plug-in call the host back, while the interface thread idles the editor (which calls
// back too) and the period size changes. Built with ThreadSanitizer by the sanitizer run, which
// then proves the host's callback and the engine's hand-over free of data races.
#include "protocol/host/PluginHost.h"
#include "tests/kyt/KytFixture.h"
#include "tests/kyt/PlayMidi.h"
#include "tools/kyt/PlayEngine.h"

#include <atomic>
#include <thread>

namespace kyttest {
namespace {

TEST(PlayThreads, CallbacksFromBothThreadsAndPeriodChangesDoNotRace) {
    kyt::PluginHost host(plugin("reporting"), {48000, 256});
    host.open();
    const std::uint64_t openChanges = host.activity().parameterChanges().size();
    std::vector<float> left(1024), right(1024);
    float* outputs[] = {left.data(), right.data()};
    kyt::PlayEngine engine(host, 256, 64);
    engine.start();

    PeriodEvents midi;
    for (std::uint32_t f = 0; f < 256; f += 16)
        midi.add(f, {0xB0, 1, static_cast<std::uint8_t>(f / 2)});
    midi.add(5, {0x90, 60, 64});
    std::atomic<bool> playing{true};
    std::atomic<int> periods{0};
    std::thread audio([&] {
        while (playing.load()) {
            engine.process(256, midi, outputs);
            periods.fetch_add(1);
        }
    });
    for (int i = 0; i < 200 || periods.load() < 200; ++i) {
        host.dispatch(reqEditorIdle);
        if (i % 20 == 0)
            engine.changeMaxFrames(i % 40 == 0 ? 512 : 256);
    }
    engine.releaseAllNotes();
    while (!engine.notesReleased())
        std::this_thread::yield();
    playing.store(false);
    audio.join();

    // The interface thread's reports are recorded (index 2); the audio thread's (index 1) are
    // answered but not.
    std::size_t fromInterface = 0, fromAudio = 0;
    for (const auto& change : host.activity().parameterChanges())
        (change.index == 2 ? fromInterface : fromAudio) += 1;
    EXPECT_GT(fromInterface, 0u);
    EXPECT_EQ(fromAudio, openChanges);
}

} // namespace
} // namespace kyttest
