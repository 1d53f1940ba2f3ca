// Cost of what a user's gesture repaints in an editor-sized offscreen frame: a drawn knob
// turned one step, the pointer moving over a popped-up menu of 128 programs, and a keystroke
// in a text field.
#include "kytgui/CFrame.h"
#include "kytgui/CKnob.h"
#include "kytgui/COptionMenu.h"
#include "kytgui/COptionMenuPopup.h"
#include "kytgui/CTextEdit.h"
#include "kytgui/platform/PlatformWindowFactory.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace KYTGUI;

// Owns an editor-sized frame of 765 by 338 and closes it when the benchmark returns; copying is
// deleted so two Editors never close the same frame.
struct Editor {
    Editor() : frame(new CFrame({0, 0, 765, 338}, nullptr, nullptr, KYTGUI::createPlatformWindow)) {
        frame->setBackgroundColor({40, 40, 48, 255});
    }
    ~Editor() { frame->closeFrame(); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    CFrame* frame;
};

void knobTurn(benchmark::State& state) {
    Editor editor;
    auto* knob = new CKnob({100, 100, 133, 131});
    knob->setDrawStyle(kKnobCircle | kKnobCorona | kKnobCoronaOutline);
    knob->setHandleLineWidth(2.5);
    editor.frame->addChild(knob);
    // One idle before the timed loop, so the work of the first idle after adding the knob stays
    // out of the measured iterations.
    editor.frame->idleFrame();
    float step = 0.01f;
    for (auto _ : state) {
        // The step bounces off the ends so every iteration changes the value. For example, at
        // 0.995 the next value would be 1.005, so step becomes -0.01 and the knob moves back to
        // 0.985.
        if (knob->currentValue() + step > 1 || knob->currentValue() + step < 0)
            step = -step;
        knob->assignValue(knob->currentValue() + step);
        editor.frame->idleFrame();
    }
}
BENCHMARK(knobTurn);

void programMenuHover(benchmark::State& state) {
    Editor editor;
    auto* menu = new COptionMenu({300, 150, 360, 170});
    for (int i = 0; i < 128; ++i)
        menu->addEntry("Program " + std::to_string(i + 1));
    menu->setStyle(kOptionMenuCheckStyle);
    editor.frame->addChild(menu);
    // The click at (320, 160) lands inside the menu's rectangle (300..360 by 150..170); the
    // static_cast takes the frame's modal view after it to be the popped-up menu.
    editor.frame->onMouseDown({320, 160}, kLeftButton);
    auto* popup = static_cast<COptionMenuPopup*>(editor.frame->modalView());
    editor.frame->idleFrame();
    const ViewRect box = popup->boxOf(0);
    double y = box.top + 20;
    for (auto _ : state) {
        // The pointer walks down the box one row height per iteration, staying 20 units inside its
        // top and bottom edges, then jumps back to top + 20.
        y = y + popup->rowHeight() < box.bottom - 20 ? y + popup->rowHeight() : box.top + 20;
        editor.frame->onMouseMoved({box.left + 10, y}, 0);
        editor.frame->idleFrame();
    }
}
BENCHMARK(programMenuHover);

void textFieldKeystroke(benchmark::State& state) {
    Editor editor;
    auto* name = new CTextEdit({11, 27, 101, 39}, nullptr, 2000, "Fat Saw Bass");
    editor.frame->addChild(name);
    // The click falls inside the field's rectangle and End is pressed once before timing, so each
    // timed keystroke types at the end of the text.
    editor.frame->onMouseDown({20, 30}, kLeftButton);
    editor.frame->onKeyDown({0, VirtualKey::end, 0});
    int typed = 0;
    for (auto _ : state) {
        // Type up to 60 characters, then start over, so the field scrolls now and then.
        if (++typed == 60) {
            editor.frame->onKeyDown({'a', VirtualKey::none, kKeyControl});
            typed = 0;
        }
        // Letters cycle through the alphabet: typed 0 gives 'a' and 25 gives 'z'. Because typed
        // goes back to 0 every 60 keys, each round starts at 'a' again.
        editor.frame->onKeyDown({'a' + typed % 26, VirtualKey::none, 0});
        editor.frame->idleFrame();
    }
}
BENCHMARK(textFieldKeystroke);

} // namespace
