// The audio thread plays notes, controllers and program changes while the interface thread
// opens the editor, idles it, turns its controls and closes it again. Under ThreadSanitizer this
// shows that the editor and the engine meet only through the voice guard and the effect's flags.
#include "tests/support/Lcg.h"
#include "tests/synth-editor/TarskEditorHost.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace Halvern {
namespace {

using namespace KYTGUI;

using TestSupport::Lcg;

void playOneBlock(TarskEditorHost& host, Lcg& random) {
    const auto channel = static_cast<std::uint8_t>(random.next(16));
    switch (random.next(5)) {
    case 0:
    case 1:
        host.midi(0x90 | channel, 36 + static_cast<std::int32_t>(random.next(48)), 100);
        break;
    case 2:
        host.midi(0x80 | channel, 36 + static_cast<std::int32_t>(random.next(48)), 0);
        break;
    case 3:
        host.midi(0xB0 | channel,
                  kProgramParameters[random.next(kProgramParameterCount)].controller & 0x7F,
                  static_cast<std::int32_t>(random.next(128)));
        break;
    default:
        host.midi(0xC0 | channel, static_cast<std::int32_t>(random.next(128)), 0);
        break;
    }
    host.render();
}

class TarskEditorWhilePlaying : public OpenTarskEditor {
protected:
    void SetUp() override {}
};

TEST_F(TarskEditorWhilePlaying, OpensIdlesEditsAndClosesWithoutARace) {
    std::atomic<bool> playing{true};
    std::thread audio([&] {
        Lcg random(7);
        // Paced like a host's audio thread, which leaves the guard free between blocks.
        while (playing.load(std::memory_order_relaxed)) {
            playOneBlock(host, random);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    const std::int32_t presses[] = {PellEditor::kChannelUp, PellEditor::kProgramUp,
                                    ParameterId::copy,      PellEditor::kProgramTenDown,
                                    ParameterId::paste,     PellEditor::kVoicesDown,
                                    ParameterId::compare,   PellEditor::kOutputUp};
    for (int round = 0; round < 6; ++round) {
        ASSERT_TRUE(editor().openEditor(nullptr));
        for (int i = 0; i < 4; ++i) {
            idle();
            click(centreOf(presses[(round * 4 + i) % 8]));
            const ViewRect slider = control(ParameterId::mix2).frameRect();
            click({slider.left + slider.width() * (i + 1) / 10, (slider.top + slider.bottom) / 2});
            idle();
        }
        auto& menu = dynamic_cast<COptionMenu&>(control(PellEditor::kProgramMenu));
        menu.chooseEntry(&menu, round * 20);
        idle();
        editor().closeEditor();
    }
    playing.store(false, std::memory_order_relaxed);
    audio.join();
}

} // namespace
} // namespace Halvern
