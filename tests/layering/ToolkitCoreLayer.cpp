// Builds and closes a frame, as an editor does, without choosing a window for it.
#include "kytgui/CFrame.h"

int main(int argc, char**) {
    // Never run: the check reads only what the program needs from the dynamic linker.
    if (argc > 1000) {
        auto* frame = new KYTGUI::CFrame({0, 0, 10, 10}, nullptr, nullptr, nullptr);
        frame->idleFrame();
        frame->closeFrame();
    }
    return 0;
}
