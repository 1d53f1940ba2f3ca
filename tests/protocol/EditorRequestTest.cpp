/*
 * Tests how handleHostRequest passes editor requests to the AEffEditor attached to an effect.
 * RecordingEditor logs each call with its arguments and answers a fixed bool, so one table checks
 * both which method a request reaches and whether the host sees that answer. Other tests cover the
 * base editor's neutral answers and how the effect owns and flags its editor. Constructing an
 * editor with an effect attaches it: the tests never attach a new editor by hand, yet they find it
 * through editorInstance and see it destroyed together with the effect.
 */
#include "protocol/AEffEditor.h"
#include "tests/protocol/BareEffect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace {

char parentWindow[8];
// A fixed address, so openEditor can log whether it received exactly the parent the host passed.
void* const kParent = parentWindow;

// Records each editor request and answers `answer` where an answer is asked for.
class RecordingEditor : public AEffEditor {
public:
    // destroyed is optional; when it is given, the destructor sets it so ownership tests can see
    // when the effect deletes the editor.
    RecordingEditor(AudioEffect* effect, bool answer, bool* destroyed = nullptr)
        : AEffEditor(effect), answer(answer), destroyed(destroyed) {}
    ~RecordingEditor() override {
        if (destroyed)
            *destroyed = true;
    }

    std::string log;

    bool editorRect(EditorRect** rect) noexcept override {
        // Logs whether a place to write the rectangle was supplied, without writing through it.
        log += rect ? "editorRect(ptr)" : "editorRect(null)";
        return answer;
    }
    bool openEditor(void* parent) noexcept override {
        log += parent == kParent ? "openEditor(parent)" : "openEditor(?)";
        return answer;
    }
    void closeEditor() noexcept override { log += "closeEditor()"; }
    void idleEditor() noexcept override { log += "idleEditor()"; }
    bool keyPressed(EditorKeyCode key) noexcept override { return keyed("keyPressed", key); }
    bool keyReleased(EditorKeyCode key) noexcept override { return keyed("keyReleased", key); }
    bool requestKnobMode(std::int32_t mode) noexcept override {
        log += "requestKnobMode(" + std::to_string(mode) + ")";
        return answer;
    }

private:
    // Prints the virtual key and modifiers as integers so the expected logs can spell byte values
    // as numbers; the brace conversion to int compiles only because it does not narrow.
    bool keyed(const char* name, EditorKeyCode key) {
        std::ostringstream out;
        out << name << '(' << key.character << ',' << int{key.virtualKey} << ','
            << int{key.modifiers} << ')';
        log += out.str();
        return answer;
    }

    bool answer;
    bool* destroyed;
};

struct EditorCase {
    std::int32_t request;
    std::int32_t index;
    std::intptr_t value;
    float opt;
    const char* expectedCall;
    bool answersWhatTheEditorSays; // else the host always gets 0
};

TEST(EditorRequests, ReachTheEditorWithTheirArguments) {
    // Worked values: 0x1234 keeps its low byte 0x34, which is 52; 5.9 truncates to 5; 300 is
    // 0x12C, whose low byte is 44; NaN and 1e20 do not fit an integer and are expected to give 0.
    const EditorCase cases[] = {
        {reqEditorRect, 0, 0, 0.0f, "editorRect(ptr)", true},
        {reqEditorOpen, 0, 0, 0.0f, "openEditor(parent)", true},
        {reqEditorClose, 0, 0, 0.0f, "closeEditor()", false},
        {reqEditorIdle, 0, 0, 0.0f, "idleEditor()", false},
        // Character from index, virtual key from the low byte of value, modifiers from the
        // low byte of opt as an integer.
        {reqEditorKeyDown, 'a', 0x1234, 5.9f, "keyPressed(97,52,5)", true},
        {reqEditorKeyUp, 'a', 0x1234, 300.0f, "keyReleased(97,52,44)", true},
        {reqEditorKeyDown, 0, 7, std::numeric_limits<float>::quiet_NaN(), "keyPressed(0,7,0)",
         true},
        {reqEditorKeyDown, 0, 7, 1e20f, "keyPressed(0,7,0)", true},
        {reqEditorKnobMode, 0, 2, 0.0f, "requestKnobMode(2)", true},
    };
    // Every case runs with the editor answering true and again answering false, so a request that
    // passes the answer back gives 1 only in the first run.
    for (bool editorAnswer : {true, false}) {
        for (const EditorCase& c : cases) {
            BareEffect effect;
            // Not deleted here: constructing the editor hands it to the effect, which destroys it
            // when the effect goes out of scope.
            auto* editor = new RecordingEditor(&effect, editorAnswer);
            const std::intptr_t answer =
                effect.handleHostRequest(c.request, c.index, c.value, kParent, c.opt);
            EXPECT_EQ(editor->log, c.expectedCall);
            EXPECT_EQ(answer, c.answersWhatTheEditorSays && editorAnswer ? 1 : 0)
                << c.expectedCall << " answering " << editorAnswer;
        }
    }
}

TEST(EditorRequests, AnswerZeroWithoutAnEditor) {
    // These are the editor request numbers; rect gives a real place to write, so the zero answer
    // must come from the missing editor and not from a null ptr.
    for (std::int32_t request : {13, 14, 15, 19, 59, 60, 61}) {
        BareEffect effect;
        EditorRect* rect = nullptr;
        EXPECT_EQ(effect.handleHostRequest(request, 1, 1, &rect, 1.0f), 0) << request;
    }
}

TEST(EditorRequests, RectRequestWithoutAPlaceToWriteCallsNothing) {
    BareEffect effect;
    auto* editor = new RecordingEditor(&effect, true);
    // With no place to write, the rectangle request answers 0 before the editor is called.
    EXPECT_EQ(effect.handleHostRequest(reqEditorRect, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(editor->log, "");
}

TEST(EditorBase, AnswersNeutrally) {
    BareEffect effect;
    auto* editor = new AEffEditor(&effect);
    EXPECT_EQ(editor->effect(), &effect);

    EditorRect some{};
    EditorRect* rect = &some;
    // The base editorRect writes null through the given address, and the host gets 0.
    EXPECT_EQ(effect.handleHostRequest(reqEditorRect, 0, 0, &rect, 0.0f), 0);
    EXPECT_EQ(rect, nullptr);

    EXPECT_FALSE(editor->isEditorOpen());
    // The base open and close answer 0 but still track the open state that isEditorOpen reports.
    EXPECT_EQ(effect.handleHostRequest(reqEditorOpen, 0, 0, kParent, 0.0f), 0);
    EXPECT_TRUE(editor->isEditorOpen());
    EXPECT_EQ(effect.handleHostRequest(reqEditorClose, 0, 0, nullptr, 0.0f), 0);
    EXPECT_FALSE(editor->isEditorOpen());

    EXPECT_EQ(effect.handleHostRequest(reqEditorKeyDown, 'a', 0, nullptr, 0.0f), 0);
    EXPECT_EQ(effect.handleHostRequest(reqEditorKnobMode, 0, 2, nullptr, 0.0f), 0);
    EXPECT_FALSE(editor->wheelTurned(1.0f));
}

TEST(EditorOwnership, TheEffectOwnsItsEditorAndFlagsIt) {
    bool firstGone = false;
    bool secondGone = false;
    {
        BareEffect effect;
        // A new effect has no editor, so the flag starts clear.
        EXPECT_EQ(effect.effectRecord()->flags & kFlagHasEditor, 0);
        auto* first = new RecordingEditor(&effect, true, &firstGone);
        EXPECT_EQ(effect.editorInstance(), first);
        EXPECT_EQ(effect.effectRecord()->flags & kFlagHasEditor, kFlagHasEditor);

        // Attaching null destroys the current editor, forgets it and clears the flag.
        effect.attachEditor(nullptr);
        EXPECT_TRUE(firstGone);
        EXPECT_EQ(effect.editorInstance(), nullptr);
        EXPECT_EQ(effect.effectRecord()->flags & kFlagHasEditor, 0);

        // The second editor stays alive until the effect's scope ends and then is destroyed with
        // it.
        new RecordingEditor(&effect, true, &secondGone);
        EXPECT_FALSE(secondGone);
    }
    EXPECT_TRUE(secondGone);
}

} // namespace
