// Ostrel with its editor open on an offscreen frame, and a host that writes down what the bass
// tells it: parameter changes and edit gestures.
#pragma once

#include "bass-editor/OstrelsxEditor.h"
#include "bass-editor/VaStringEdit.h"
#include "kytgui/CFrame.h"
#include "kytgui/platform/offscreen/OffscreenWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ostreleditortest {

using KYTGUI::ButtonState;
using KYTGUI::ViewPoint;

// "change <index> <value>", "begin <index>" and "end <index>" lines, in the order received.
struct RecordingHost {
    std::vector<std::string> log;

    static std::intptr_t callback(EffectRecord* record, std::int32_t request, std::int32_t index,
                                  std::intptr_t, void*, float opt) {
        auto* host = record ? static_cast<RecordingHost*>(record->hostData) : nullptr;
        if (!host)
            return 0;
        char line[64];
        switch (request) {
        case hostParameterChanged:
            std::snprintf(line, sizeof line, "change %d %.4f", index, opt);
            break;
        case hostEditBegin:
            std::snprintf(line, sizeof line, "begin %d", index);
            break;
        case hostEditEnd:
            std::snprintf(line, sizeof line, "end %d", index);
            break;
        default:
            return 0;
        }
        host->log.emplace_back(line);
        return 1;
    }

    // The indices of the parameter changes, in order.
    std::vector<int> changedIndices() const {
        std::vector<int> indices;
        for (const std::string& line : log) {
            int index = 0;
            if (std::sscanf(line.c_str(), "change %d", &index) == 1)
                indices.push_back(index);
        }
        return indices;
    }
};

class OpenEditor : public ::testing::Test {
protected:
    void SetUp() override {
        bass.effectRecord()->hostData = &host;
        editor = static_cast<OstrelsxEditor*>(bass.editorInstance());
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(bass.handleHostRequest(reqEditorOpen, 0, 0, nullptr, 0), 1);
        idle();
    }

    // The host's idle: parameter changes reach the controls, then everything dirty is drawn.
    void idle() { bass.handleHostRequest(reqEditorIdle, 0, 0, nullptr, 0); }

    KYTGUI::CFrame& frame() const { return *editor->frame(); }
    KYTGUI::OffscreenWindow& window() const {
        return *static_cast<KYTGUI::OffscreenWindow*>(frame().platformWindow());
    }

    void press(ViewPoint where, ButtonState state = KYTGUI::kLeftButton) {
        frame().onMouseDown(where, state);
    }
    void moveTo(ViewPoint where, ButtonState state = KYTGUI::kLeftButton) {
        frame().onMouseMoved(where, state);
    }
    void release(ViewPoint where) { frame().onMouseUp(where, 0); }
    void click(ViewPoint where, ButtonState state = KYTGUI::kLeftButton) {
        press(where, state);
        release(where);
    }

    // A key as the host forwards it: character, virtual key, modifiers.
    bool key(std::int32_t character, KYTGUI::VirtualKey virtualKey = KYTGUI::VirtualKey::none,
             std::uint8_t modifiers = 0) {
        return bass.handleHostRequest(reqEditorKeyDown, character,
                                      static_cast<std::intptr_t>(virtualKey), nullptr,
                                      modifiers) == 1;
    }
    void type(const std::string& text) {
        for (char c : text)
            key(c);
    }

    float parameter(std::int32_t index) { return bass.readParameter(index); }

    RecordingHost host;
    VaStringEdit bass{&RecordingHost::callback};
    OstrelsxEditor* editor = nullptr;
};

} // namespace ostreleditortest
