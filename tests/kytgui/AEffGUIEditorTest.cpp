// The toolkit editor base: the throttled idle during interactions, keys, wheel, drawing,
// size changes and edit gestures as the host sees them.
#include "kytgui/editor/AEffGUIEditor.h"
#include "protocol/AudioEffectX.h"
#include "kytgui/platform/offscreen/OffscreenWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using KYTGUI::ButtonState;
using KYTGUI::CFrame;
using KYTGUI::CView;
using KYTGUI::ViewPoint;
using KYTGUI::ViewRect;

// A host whose answers are set per request; it finds itself through the record's hostData.
struct ScriptedHost {
    // Keyed by request code; a request with no entry here is answered with 0.
    std::map<std::int32_t, std::intptr_t> answers;
    // One entry per request, as "request index value", with the capability string added for
    // capability requests, so tests can match whole strings such as "15 210 120".
    std::vector<std::string> sent;
    std::function<void()> onIdle;

    // Finds its host through record->hostData; a record without one gets 0 and logs nothing. The
    // entry is logged before onIdle runs, so a request made from inside onIdle appears after the
    // idle entry.
    static std::intptr_t callback(EffectRecord* record, std::int32_t request, std::int32_t index,
                                  std::intptr_t value, void* ptr, float) {
        auto* host = static_cast<ScriptedHost*>(record->hostData);
        if (!host)
            return 0;
        std::string entry =
            std::to_string(request) + " " + std::to_string(index) + " " + std::to_string(value);
        // Only capability requests read ptr, as a C string; other requests may pass null.
        if (request == hostCapability)
            entry += std::string(" ") + static_cast<const char*>(ptr);
        host->sent.push_back(entry);
        // Lets a test re-enter the effect from within the host's idle, as the nesting test does.
        if (request == hostIdle && host->onIdle)
            host->onIdle();
        auto it = host->answers.find(request);
        return it == host->answers.end() ? 0 : it->second;
    }
    // Exact match against any logged entry, in any position.
    bool received(const std::string& entry) const {
        return std::find(sent.begin(), sent.end(), entry) != sent.end();
    }
};

class QuietEffect : public AudioEffectX {
public:
    // The host must outlive the effect; the fixture declares host before effect, so it is built
    // first and destroyed last.
    explicit QuietEffect(ScriptedHost& host) : AudioEffectX(&ScriptedHost::callback, 1, 1) {
        record.hostData = &host;
    }
    void renderReplacing(float**, float**, std::int32_t) noexcept override {}
};

// Records what reaches it and answers as set.
class Probe : public CView {
public:
    // Wanting focus lets setFocusView hand it key presses.
    explicit Probe(const ViewRect& size) : CView(size) { setWantsFocus(true); }
    std::vector<std::string> log;
    int draws = 0;

    // Always handles the turn. The point is cut to whole pixels and the distance keeps six
    // decimals, so Shift at (30, 40) with -2 logs "wheel 30,40 -2.000000 16".
    bool handleWheel(ViewPoint where, float distance, ButtonState state) override {
        log.push_back("wheel " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y)) +
                      " " + std::to_string(distance) + " " + std::to_string(state));
        return true;
    }
    // Only 'h' is handled; {'x', 11, 1} logs "key 120 11 1" and reports not handled.
    std::int32_t handleKeyDown(const KYTGUI::EditorKeyCode& key) override {
        log.push_back("key " + std::to_string(key.character) + " " +
                      std::to_string(int(key.virtualKey)) + " " + std::to_string(key.modifiers));
        return key.character == 'h' ? KYTGUI::kKeyHandled : KYTGUI::kKeyNotHandled;
    }
    // Counting draws shows whether an idle pass repainted the probe.
    void drawView(KYTGUI::CDrawContext& context) override {
        ++draws;
        CView::drawView(context);
    }
};

class TestEditor : public AEffGUIEditor {
public:
    // In top, left, bottom, right order this is 200 wide and 100 high, the size the host reads
    // before opening.
    explicit TestEditor(AudioEffectX* effect) : AEffGUIEditor(effect) { rect = {0, 0, 100, 200}; }
    // Opens offscreen; the probe fills the left half of the 200 x 100 frame.
    bool openEditor(void* parent) noexcept override {
        AEffEditor::openEditor(parent);
        // The frame takes the current window factory, so a factory set through useWindowFactory
        // before opening decides the window and its scale.
        frame_ = new CFrame({0, 0, 200, 100}, parent, this, windowFactory());
        probe = new Probe({0, 0, 100, 100});
        frame_->addChild(probe);
        return true;
    }
    // The pointer is cleared before the base closes the frame, so no test reaches the view
    // afterwards.
    void closeEditor() noexcept override {
        probe = nullptr;
        AEffGUIEditor::closeEditor();
    }
    // Valid only while the editor is open and its factory makes offscreen windows.
    KYTGUI::OffscreenWindow& window() const {
        return *static_cast<KYTGUI::OffscreenWindow*>(frame_->platformWindow());
    }

    Probe* probe = nullptr;
};

class GUIEditor : public ::testing::Test {
protected:
    void SetUp() override {
        editor = new TestEditor(&effect); // the effect owns it from now on
        // Time comes from the fixture's now and each sleep is only recorded, so the throttled idle
        // runs without real waiting.
        editor->useClock(
            {[this] { return now; }, [this](std::uint32_t ms) { slept.push_back(ms); }});
    }

    ScriptedHost host;
    QuietEffect effect{host};
    TestEditor* editor = nullptr;
    // The tracking test takes this as the next idle time set at construction.
    std::uint32_t now = 1000;
    std::vector<std::uint32_t> slept;
};

TEST_F(GUIEditor, RectIsFilledBeforeTheEditorOpens) {
    EditorRect* rect = nullptr;
    EXPECT_EQ(effect.handleHostRequest(reqEditorRect, 0, 0, &rect, 0), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->bottom, 100);
    EXPECT_EQ(rect->right, 200);
}

TEST_F(GUIEditor, TrackingIdleRunsAFullPassAbout46MillisecondsApart) {
    editor->openEditor(nullptr);
    // Construction set the next idle time to 1000.
    const struct {
        std::uint32_t time;
        bool slept;
        bool fullPass;
    } calls[] = {
        {1000, false, true}, // next idle time 1100
        {1010, true, false}, {1045, true, false},
        {1046, true, true}, // 1046 + 4 reaches 1100 - 50; next 1150
        {1095, true, false}, {1096, true, true},
        {1300, false, true},
    };
    // Each call marks the probe dirty and clears both logs, so a full pass shows as the host idle
    // entry plus a probe that no longer needs a redraw. A skipped call only sleeps 4 ms: 1010 + 4
    // = 1014 stays short of 1050, while 1096 + 4 reaches 1150 - 50.
    for (const auto& call : calls) {
        now = call.time;
        slept.clear();
        host.sent.clear();
        editor->probe->markDirty();
        editor->idleWhileTracking();
        EXPECT_EQ(slept, call.slept ? std::vector<std::uint32_t>{4} : std::vector<std::uint32_t>{})
            << call.time;
        EXPECT_EQ(host.received("3 0 0"), call.fullPass) << call.time << ": host idle";
        EXPECT_EQ(editor->probe->needsRedraw(), !call.fullPass) << call.time << ": editor idle";
    }
}

TEST_F(GUIEditor, HostIdlingTheEditorFromInsideTrackingIdleDoesNotIdleTheFrameAgain) {
    editor->openEditor(nullptr);
    int nestedDrawsBefore = -1;
    // The nested idle request arrives while tracking idle is still running; recording draws before
    // it lets the test show that the nested request drew nothing even though the probe was marked
    // dirty.
    host.onIdle = [this, &nestedDrawsBefore] {
        nestedDrawsBefore = editor->probe->draws;
        editor->probe->markDirty();
        effect.handleHostRequest(reqEditorIdle, 0, 0, nullptr, 0);
    };
    editor->idleWhileTracking();
    ASSERT_GE(nestedDrawsBefore, 1);
    EXPECT_EQ(editor->probe->draws, nestedDrawsBefore);
    // The mark left by the nested call is still pending, so this ordinary idle draws exactly once.
    editor->idleEditor();
    EXPECT_EQ(editor->probe->draws, nestedDrawsBefore + 1) << "outside it, idle works again";
}

TEST_F(GUIEditor, KeysReachTheFrameOnlyWhileOpen) {
    const EditorKeyCode handled{'h', 0, 0};
    EXPECT_FALSE(editor->keyPressed(handled));
    editor->openEditor(nullptr);
    // Keys go to the focus view, so the probe only sees them once it holds focus.
    editor->frame()->setFocusView(editor->probe);
    EXPECT_TRUE(editor->keyPressed(handled));
    EXPECT_FALSE(editor->keyPressed({'x', 11, 1}));
    EXPECT_EQ(editor->probe->log, (std::vector<std::string>{"key 104 0 0", "key 120 11 1"}));
    EXPECT_TRUE(editor->keyPressed({0, 2, 0})) << "Tab moves the focus, so it is handled";
    editor->closeEditor();
    // After closing, no key reaches the frame.
    EXPECT_FALSE(editor->keyReleased(handled));
}

TEST_F(GUIEditor, WheelActsAtThePointer) {
    EXPECT_FALSE(editor->wheelTurned(1));
    editor->openEditor(nullptr);
    // wheelTurned takes only a distance; the position and modifiers come from the window's pointer
    // state.
    editor->window().setPointerState({{30, 40}, KYTGUI::kShift});
    EXPECT_TRUE(editor->wheelTurned(-2));
    editor->window().setPointerState({{150, 40}, 0});
    // x 150 lies right of the probe, which covers x 0 to 100.
    EXPECT_FALSE(editor->wheelTurned(1)) << "nothing under the pointer takes it";
    EXPECT_EQ(editor->probe->log, std::vector<std::string>{"wheel 30,40 -2.000000 16"});
}

TEST_F(GUIEditor, DrawAreaAcceptsSwappedCorners) {
    editor->drawArea(nullptr); // closed: nothing to do
    editor->openEditor(nullptr);
    editor->idleEditor();
    const EditorRect swapped{50, 40, 10, 5}; // top, left, bottom, right
    editor->drawArea(&swapped);
    // Swapped corners are ordered: top 50, left 40, bottom 10, right 5 become left 5, top 10,
    // right 40, bottom 50.
    EXPECT_EQ(editor->window().lastPaintedArea(), (ViewRect{5, 10, 40, 50}));
    editor->drawArea(nullptr);
    // A null area repaints the whole 200 x 100 frame.
    EXPECT_EQ(editor->window().lastPaintedArea(), (ViewRect{0, 0, 200, 100}));
}

TEST_F(GUIEditor, SizeChangesGoThroughTheHostWhenItCanResize) {
    editor->openEditor(nullptr);
    const struct {
        std::intptr_t canSizeWindow;
        std::intptr_t resizeAnswer;
        bool approved;
        bool askedHostToResize;
    } cases[] = {{1, 1, true, true}, {1, 0, false, true}, {0, 0, true, false}};
    double width = 200;
    // The width grows by 10 per case. The host refuses 220, so the frame stays at 210; a host that
    // cannot size its window is never asked, and the frame takes 230 anyway.
    for (const auto& c : cases) {
        host.answers[hostCapability] = c.canSizeWindow;
        host.answers[hostResizeEditor] = c.resizeAnswer;
        host.sent.clear();
        width += 10;
        EXPECT_EQ(editor->frame()->setFrameSize(width, 120), c.approved);
        EXPECT_TRUE(host.received("37 0 0 sizeWindow"));
        EXPECT_EQ(host.received("15 " + std::to_string(int(width)) + " 120"), c.askedHostToResize)
            << width;
        EXPECT_EQ(editor->frame()->viewRect().width(), c.approved ? width : width - 10);
    }
    EditorRect* rect = nullptr;
    editor->editorRect(&rect);
    EXPECT_EQ(rect->right, 230) << "the host reads the new size";
    EXPECT_EQ(cairo_image_surface_get_width(editor->window().backingImage()), 230);
}

// Hosts size their window from the rect they read before the editor opens.
TEST_F(GUIEditor, OnAScaledScreenTheHostIsAskedOnceForTheScaledSize) {
    // Both answers are yes, so any resize request succeeds.
    host.answers[hostCapability] = 1;
    host.answers[hostResizeEditor] = 1;
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        host.sent.clear();
        editor->useWindowFactory(KYTGUI::offscreenWindowFactory(scale));
        editor->openEditor(nullptr);
        EXPECT_EQ(cairo_image_surface_get_width(editor->window().backingImage()), 200 * scale);
        EditorRect* rect = nullptr;
        ASSERT_TRUE(editor->editorRect(&rect));
        EXPECT_EQ(rect->right, 200 * scale);
        EXPECT_EQ(rect->bottom, 100 * scale);
        // Two idles still give at most one request: at scale 2 the host is asked once for 400 x
        // 200, at scale 1 never, as the size did not change.
        editor->idleEditor();
        editor->idleEditor();
        const std::string request =
            "15 " + std::to_string(200 * scale) + " " + std::to_string(100 * scale);
        EXPECT_EQ(std::count(host.sent.begin(), host.sent.end(), request), scale == 1 ? 0 : 1);
        editor->closeEditor();
        ASSERT_TRUE(editor->editorRect(&rect));
        EXPECT_EQ(rect->right, 200) << "closed, the rect is the editor's own";
    }
}

TEST_F(GUIEditor, EditGesturesAndKnobModeReachTheHost) {
    editor->openEditor(nullptr);
    host.sent.clear();
    editor->frame()->beginEdit(5);
    editor->frame()->endEdit(5);
    // Each gesture gives one entry with the tag in the index position, begin before end.
    EXPECT_EQ(host.sent, (std::vector<std::string>{"43 5 0", "44 5 0"}));

    // The mode travels as the value argument.
    EXPECT_EQ(effect.handleHostRequest(reqEditorKnobMode, 0, 2, nullptr, 0), 1);
    EXPECT_EQ(editor->frame()->currentKnobMode(), 2);
    ScriptedHost otherHost;
    QuietEffect other(otherHost);
    auto* second = new TestEditor(&other);
    // The second editor belongs to another effect yet reads the mode just set, and storing 0
    // through it changes the first editor's mode.
    EXPECT_EQ(second->currentKnobMode(), 2) << "one knob mode for the whole library";
    EXPECT_TRUE(second->storeKnobMode(0));
    EXPECT_EQ(editor->currentKnobMode(), 0);
}

TEST_F(GUIEditor, DestroyingAnOpenEditorClosesItsFrame) {
    editor->openEditor(nullptr);
    // No closeEditor call comes first, so destroying the editor has to close the open frame
    // itself.
    effect.attachEditor(nullptr); // deletes the editor; AddressSanitizer checks the rest
    SUCCEED();
}

} // namespace
