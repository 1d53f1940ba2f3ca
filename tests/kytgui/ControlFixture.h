// An offscreen frame for the stock controls, with an editor whose knob mode tests set, a
// clock they move by hand, a recording listener, and the test module's bitmaps:
// "frames30.png" is 8 x 300, thirty frames of 10 rows, frame k coloured (8k, 100, 255 - 8k);
// "handle.png" is 6 x 4, blue with its last column fully transparent.
#pragma once

#include "tests/kytgui/Pixels.h"
#include "tests/kytgui/TestViews.h"

#include <cstdint>
#include <initializer_list>

namespace KYTGUI::Test {

class KnobModeEditor : public RecordingEditor {
public:
    using RecordingEditor::RecordingEditor;
    std::int32_t knobMode = 0;
    std::int32_t currentKnobMode() const override { return knobMode; }
};

inline Shared<CBitmap> loadBitmap(const char* name) {
    return Shared<CBitmap>::adopt(new CBitmap(ResourceRef(name)));
}

// The frame of frames30.png a pixel shows, or -1 when it shows none of them.
inline int stripFrameOf(const Pixel& p) {
    if (p.green != 100 || p.alpha != 255 || p.red % 8 != 0 || p.red + p.blue != 255)
        return -1;
    return p.red / 8;
}

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame({0, 0, 200, 100}, nullptr, &editor, KYTGUI::createPlatformWindow);
        frame->setClock([this] { return now; });
    }
    void TearDown() override {
        if (frame)
            frame->closeFrame();
    }

    OffscreenWindow& window() const {
        return *static_cast<OffscreenWindow*>(frame->platformWindow());
    }
    // Adds view to the frame (which owns it) and answers it.
    template <class T> T* add(T* view) {
        EXPECT_TRUE(frame->addChild(view));
        return view;
    }
    // What the window shows after the next idle.
    Pixel pixel(int x, int y) {
        frame->idleFrame();
        return pixelAt(window().backingImage(), x, y);
    }
    void click(ViewPoint where, ButtonState state = kLeftButton) {
        frame->onMouseDown(where, state);
        frame->onMouseUp(where, state);
    }
    // Presses at from, moves through each point with the button held, releases at the last.
    void drag(ViewPoint from, std::initializer_list<ViewPoint> path,
              ButtonState state = kLeftButton) {
        frame->onMouseDown(from, state);
        ViewPoint at = from;
        for (ViewPoint p : path) {
            frame->onMouseMoved(p, state);
            at = p;
        }
        frame->onMouseUp(at, state);
    }
    std::int32_t key(VirtualKey virtualKey, std::uint8_t modifiers = 0,
                     std::int32_t character = 0) {
        return frame->onKeyDown({character, virtualKey, modifiers});
    }
    // What reached the listener and the host, without the broadcasts.
    Log reports() const {
        Log out;
        for (const std::string& line : log) {
            if (line.rfind("kMessage", 0) != 0)
                out.push_back(line);
        }
        return out;
    }

    Log log;
    KnobModeEditor editor{log};
    RecordingListener listener{log};
    CFrame* frame = nullptr;
    std::uint64_t now = 0;
};

} // namespace KYTGUI::Test
