// The audio thread writes parameters (host automation, MIDI controllers) and plays while the
// user-interface thread opens, idles, edits and closes the editor. Under ThreadSanitizer this
// shows that a write from another thread never reaches a view, and never waits for one.
#include "bass-editor/OstrelsxEditor.h"
#include "bass-editor/VaStringEdit.h"
#include "bass/engine/BassParameterNumber.h"
#include "kytgui/CFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace {

TEST(EditorHandOver, AudioThreadWritesWhileTheEditorOpensDrawsAndCloses) {
    VaStringEdit bass(nullptr);
    auto* editor = static_cast<OstrelsxEditor*>(bass.editorInstance());
    ASSERT_NE(editor, nullptr);
    EffectRecord* record = bass.effectRecord();

    std::atomic<bool> playing{true};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        constexpr std::int32_t kFrames = 64;
        std::array<float, kFrames> left{};
        std::array<float, kFrames> right{};
        float* outputs[] = {left.data(), right.data()};
        for (int block = 0; playing.load(std::memory_order_relaxed); ++block) {
            // Automation, then a note and one of the controllers 100..104.
            record->parameterWriteEntry(record, block % 6, static_cast<float>(block % 97) / 96);
            MidiEvent note = midiEvent(block % 2 == 0 ? 0x90 : 0x80,
                                       static_cast<std::uint8_t>(30 + block % 12), 100);
            MidiEvent controller = midiEvent(0xB0, static_cast<std::uint8_t>(100 + block % 5),
                                             static_cast<std::uint8_t>(block % 128));
            EventList list{2, 0, {reinterpret_cast<KytEvent*>(&note), nullptr}};
            list.events[1] = reinterpret_cast<KytEvent*>(&controller);
            bass.consumeEvents(&list);
            bass.renderReplacing(nullptr, outputs, kFrames);
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });

    for (int round = 0; round < 60; ++round) {
        ASSERT_TRUE(editor->openEditor(nullptr));
        for (int pass = 0; pass < 4; ++pass) {
            editor->idleEditor();
            // A user edit on this thread meets the audio thread's writes in the bass.
            editor->frame()->onWheel({142, 233}, 1, 0);
        }
        editor->closeEditor();
        editor->idleEditor(); // closed: the notes left meanwhile change nothing
    }
    // Let the audio thread run through both the open and the closed editor at least once.
    while (blocks.load(std::memory_order_relaxed) < 100)
        std::this_thread::yield();
    playing = false;
    audio.join();

    // What the editor shows after the last write is the bass's value.
    ASSERT_TRUE(editor->openEditor(nullptr));
    for (std::int32_t tag = 0; tag < OstrelsxEditor::kParameterCount; ++tag)
        EXPECT_EQ(editor->control(tag)->currentValue(), bass.readParameter(tag)) << tag;
}

} // namespace
