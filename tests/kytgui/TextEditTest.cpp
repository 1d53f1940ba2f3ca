// The in-place text field: opening, editing keys, the mouse, and how an edit ends.
#include "kytgui/CTextEdit.h"
#include "tests/kytgui/ControlFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace KYTGUI::Test {
namespace {

EditorKeyCode typed(char c) {
    // The cast keeps bytes above 0x7F from turning negative. Only a space gets its own virtual
    // key, and no modifiers are set.
    return {static_cast<unsigned char>(c), c == ' ' ? VirtualKey::space : VirtualKey::none, 0};
}
constexpr EditorKeyCode press(VirtualKey k, std::uint8_t modifiers = 0) {
    // Builds a key with no character, only a virtual key and modifiers.
    return {0, k, modifiers};
}

class TextEdit : public ControlTest {
protected:
    // The blue back and white font are what the drawing test below expects as kBlue and kWhite.
    void SetUp() override {
        ControlTest::SetUp();
        edit = add(new CTextEdit({10, 10, 110, 30}, &listener, 7, "Bass"));
        edit->setBackColor({0, 0, 255, 255});
        edit->setFontColor({255, 255, 255, 255});
    }
    void type(const std::string& text) {
        // Each character goes through the frame as its own key press.
        for (char c : text)
            frame->onKeyDown(typed(c));
    }
    bool inFrame(const CView* view) const {
        // Only the frame's direct children are searched, which is where the open field is placed.
        const auto children = frame->children();
        return std::find(children.begin(), children.end(), view) != children.end();
    }
    CTextEdit* edit = nullptr;
};

TEST_F(TextEdit, AClickOpensTheFieldWithEverythingSelectedAndReturnKeepsTheText) {
    // A single click opens editing. The field covers the control's rectangle and is the last
    // child, so it draws over the others.
    click({50, 20});
    ASSERT_TRUE(edit->isEditing());
    CTextEditField* field = edit->field();
    EXPECT_EQ(field->viewRect(), edit->viewRect());
    EXPECT_EQ(frame->children().back(), field) << "over everything";
    // Everything is selected, since 0..4 covers all of "Bass", so typing replaces it.
    EXPECT_EQ(field->buffer().selectionStart(), 0u);
    EXPECT_EQ(field->buffer().selectionEnd(), 4u);
    EXPECT_TRUE(window().hasKeyboardFocus()) << "the window takes the keyboard while editing";
    EXPECT_EQ(frame->textInputView(), edit);

    type("Lead 2");
    EXPECT_EQ(field->text(), "Lead 2");
    EXPECT_EQ(edit->text(), "Bass") << "stored only when the edit ends";
    log.clear();
    // Return ends the edit: the text is stored, the field leaves the frame, and the change is
    // reported as one begin/value/end group. The value stays 0 because no conversion is set.
    EXPECT_EQ(key(VirtualKey::returnKey), kKeyHandled);
    EXPECT_FALSE(edit->isEditing());
    EXPECT_FALSE(inFrame(field));
    EXPECT_EQ(edit->text(), "Lead 2");
    EXPECT_EQ(reports(),
              (Log{"editBegins", "hostBegin 7", "valueChanged 7 0", "hostEnd 7", "editEnds"}));
    EXPECT_FALSE(window().hasKeyboardFocus()) << "given back";
    EXPECT_EQ(frame->focusView(), nullptr);
}

TEST_F(TextEdit, EditingKeysWorkOnWholeCharacters) {
    const struct {
        const char* start;
        std::vector<EditorKeyCode> keys;
        const char* text;
    } cases[] = {
        {"Bass", {press(VirtualKey::end), press(VirtualKey::back)}, "Bas"},
        {"Bass", {press(VirtualKey::home), press(VirtualKey::deleteKey)}, "ass"},
        {"Bass", {press(VirtualKey::back)}, ""}, // the selection goes
        {"Bass", {press(VirtualKey::left), typed('X')}, "XBass"},
        {"Bass",
         {press(VirtualKey::right), press(VirtualKey::left, kKeyShift),
          press(VirtualKey::left, kKeyShift), typed('z')},
         "Baz"},
        {"B\xC3\xA4ss",
         {press(VirtualKey::end), press(VirtualKey::left), press(VirtualKey::left),
          press(VirtualKey::back)},
         "Bss"},
        {"B\xC3\xA4ss",
         {press(VirtualKey::home), press(VirtualKey::right), press(VirtualKey::deleteKey)},
         "Bss"},
        {"Bass",
         {press(VirtualKey::end), {'a', VirtualKey::none, kKeyControl}, press(VirtualKey::back)},
         ""},
        {"Bass",
         {press(VirtualKey::end),
          {0x1B, VirtualKey::none, 0},
          {0x7F, VirtualKey::none, 0},
          {'q', VirtualKey::none, kKeyAlt}},
         "Bass"}, // controls and commands type nothing
        {"Bass",
         {press(VirtualKey::end), {0xE9, VirtualKey::none, 0}, {0x20AC, VirtualKey::none, 0}},
         "Bass\xC3\xA9\xE2\x82\xAC"},
        {"\xFF"
         "ab",
         {press(VirtualKey::end), press(VirtualKey::back)},
         "\xEF\xBF\xBD"
         "a"}, // invalid bytes from a host are replaced, not split
    };
    // Each case starts from setText and a click, so all of its text is selected before the keys
    // arrive. For example, right collapses the selection at the end, two Shift-lefts select "ss",
    // and z replaces them, giving "Baz". A plain left instead puts the caret at 0, so X goes in
    // before "Bass".
    for (const auto& c : cases) {
        edit->setText(c.start);
        click({50, 20});
        ASSERT_TRUE(edit->isEditing()) << c.start;
        for (const EditorKeyCode& k : c.keys)
            EXPECT_EQ(frame->onKeyDown(k), kKeyHandled);
        EXPECT_EQ(edit->field()->text(), c.text) << c.start;
        // Escape ends the edit without storing the text, so the next case begins from its own
        // start text.
        key(VirtualKey::escape);
    }
}

TEST_F(TextEdit, EscapeDropsTheEditAndTabMovesToTheNextField) {
    auto* second = add(new CTextEdit({10, 40, 110, 60}, &listener, 8, "Pluck"));
    click({50, 20});
    type("X");
    log.clear();
    // Tab ends the edit, keeps the text and sends the usual report group. It then opens the next
    // field in the Tab order, with the keyboard still taken.
    EXPECT_EQ(key(VirtualKey::tab), kKeyHandled);
    EXPECT_EQ(edit->text(), "X");
    EXPECT_EQ(reports(),
              (Log{"editBegins", "hostBegin 7", "valueChanged 7 0", "hostEnd 7", "editEnds"}));
    EXPECT_FALSE(edit->isEditing());
    ASSERT_TRUE(second->isEditing());
    EXPECT_TRUE(window().hasKeyboardFocus());

    key(VirtualKey::tab, kKeyShift);
    ASSERT_TRUE(edit->isEditing()) << "Shift-Tab goes back";
    type("Y");
    log.clear();
    // Escape drops "Y": the stored text stays "X", nothing is reported, and the window gives up
    // the keyboard.
    EXPECT_EQ(key(VirtualKey::escape), kKeyHandled);
    EXPECT_FALSE(edit->isEditing());
    EXPECT_EQ(edit->text(), "X");
    EXPECT_TRUE(reports().empty());
    EXPECT_FALSE(window().hasKeyboardFocus());

    // With the second field out of the Tab order, the first field is alone in it.
    second->setWantsFocus(false);
    click({50, 20});
    key(VirtualKey::tab);
    EXPECT_FALSE(edit->isEditing()) << "alone in the Tab order, Tab just ends the edit";
    EXPECT_EQ(frame->focusView(), nullptr);
}

TEST_F(TextEdit, ClicksInsideMoveTheCaretAndAClickElsewhereEndsKeepingTheText) {
    click({50, 20});
    CTextEditField* field = edit->field();
    // The x of the caret position after the last of the four characters.
    const double end = field->xOfOffset(4);
    // A click 3 pixels past the end still falls inside the field and puts the caret at 4 without a
    // selection.
    click({end + 3, 20});
    ASSERT_TRUE(edit->isEditing()) << "a click inside the field keeps editing";
    EXPECT_EQ(field->buffer().caret(), 4u);
    EXPECT_FALSE(field->buffer().hasSelection());

    // Dragging from offset 1 to offset 3 selects 1..3; Shift-clicking at 4 then moves only the
    // selection's end.
    drag({field->xOfOffset(1), 20}, {{field->xOfOffset(3), 20}});
    EXPECT_EQ(field->buffer().selectionStart(), 1u);
    EXPECT_EQ(field->buffer().selectionEnd(), 3u);
    click({field->xOfOffset(4), 20}, kLeftButton | kShift);
    EXPECT_EQ(field->buffer().selectionStart(), 1u) << "Shift extends";
    EXPECT_EQ(field->buffer().selectionEnd(), 4u);

    // Control-a selects everything, so "Sub " replaces the whole text.
    frame->onKeyDown({'a', VirtualKey::none, kKeyControl});
    type("Sub ");
    // The double click at offset 1 selects 0..3, which is the word without its trailing space.
    click({field->xOfOffset(1), 20}, kLeftButton | kDoubleClick);
    EXPECT_EQ(field->buffer().selectionStart(), 0u) << "a double click selects the word";
    EXPECT_EQ(field->buffer().selectionEnd(), 3u);

    log.clear();
    // (150, 80) lies outside the field, so the click ends the edit and keeps what was typed.
    click({150, 80});
    EXPECT_FALSE(edit->isEditing());
    EXPECT_EQ(edit->text(), "Sub ");
    EXPECT_EQ(reports(),
              (Log{"editBegins", "hostBegin 7", "valueChanged 7 0", "hostEnd 7", "editEnds"}));
}

TEST_F(TextEdit, DoubleClickStyleOpensOnlyOnADoubleClick) {
    // This style also takes the control out of the Tab order.
    edit->setStyle(kTextEditDoubleClick);
    EXPECT_FALSE(edit->wantsFocus()) << "out of the Tab order";
    click({50, 20});
    EXPECT_FALSE(edit->isEditing());
    click({50, 20}, kLeftButton | kDoubleClick);
    EXPECT_TRUE(edit->isEditing());
}

TEST_F(TextEdit, ConversionsTurnTextIntoValuesAndBack) {
    // Only the text-to-value conversion is set here; the value-to-text conversion is null.
    edit->setConversion(nullptr, [](std::string_view text) -> std::optional<float> {
        try {
            return std::stof(std::string(text));
        } catch (...) {
            return std::nullopt;
        }
    });
    const struct {
        const char* typedText;
        float value;
        const char* text;
    } cases[] = {{"0.25", 0.25f, "0.25"}, {"abc", 0.25f, "abc"}, {"7", 1, "1.00"}};
    // The cases share one control, so each starts from the previous value. "abc" fails to parse,
    // so the value stays 0.25 and the typed text is kept. 7 is clamped to 1 and the text is
    // rewritten as "1.00".
    for (const auto& c : cases) {
        click({50, 20});
        type(c.typedText);
        key(VirtualKey::returnKey);
        EXPECT_EQ(edit->currentValue(), c.value) << c.typedText;
        EXPECT_EQ(edit->text(), c.text) << c.typedText;
    }
    // With no value-to-text conversion, an assigned value is written with two decimals.
    edit->assignValue(0.7f);
    EXPECT_EQ(edit->text(), "0.70");
    // With a formatter set, 0.5 becomes int(0.5 × 100) = 50 and the text reads "50%".
    edit->setConversion([](float v) { return std::to_string(int(v * 100)) + "%"; }, nullptr);
    edit->assignValue(0.5f);
    EXPECT_EQ(edit->text(), "50%");
}

TEST_F(TextEdit, ImmediateChangeReportsEveryKeystroke) {
    // Every keystroke now stores the text and reports a full begin/value/end group, so typing two
    // characters gives the group twice.
    edit->setImmediateTextChange(true);
    click({50, 20});
    log.clear();
    type("ab");
    EXPECT_EQ(edit->text(), "ab");
    const Log once{"editBegins", "hostBegin 7", "valueChanged 7 0", "hostEnd 7", "editEnds"};
    Log twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(reports(), twice);
    log.clear();
    // Moving the caret does not change the text, so it reports nothing.
    key(VirtualKey::left);
    EXPECT_TRUE(reports().empty()) << "moving the caret changes no text";
}

TEST_F(TextEdit, TheCaretStaysInViewOfOverlongText) {
    // Narrowed to 40 pixels (x 10..50), the control cannot show the long text at once, so the
    // field must scroll to keep the caret between its edges.
    edit->setViewRect({10, 10, 50, 30});
    edit->setText("A name far too long for such a short field");
    click({30, 20});
    CTextEditField* field = edit->field();
    const auto caretX = [field] { return field->xOfOffset(field->buffer().caret()); };
    EXPECT_GE(caretX(), 10);
    EXPECT_LE(caretX(), 50) << "selected all, the caret at the end is in view";
    key(VirtualKey::home);
    EXPECT_GE(caretX(), 10);
    EXPECT_LE(caretX(), 50);
    key(VirtualKey::end);
    EXPECT_LE(caretX(), 50);
}

TEST_F(TextEdit, FieldDrawsOpaqueWithItsCaret) {
    edit->setTransparent(true);
    edit->setHorizontalAlignment(TextAlign::left);
    frame->setBackgroundColor({255, 0, 0, 255});
    // Transparent and left-aligned, the label lets the red frame background through at (100, 12),
    // to the right of its text.
    EXPECT_EQ(pixel(100, 12), (Pixel{255, 0, 0, 255})) << "the label is transparent";
    click({50, 20});
    // The open field paints its blue back even though the control is transparent.
    EXPECT_EQ(pixel(100, 12), kBlue) << "the field is not";
    key(VirtualKey::end);
    // With the caret after the last character, its column is drawn in the font's white, and 3
    // pixels to its right there is only the back colour.
    const int caret = int(edit->field()->xOfOffset(4));
    EXPECT_EQ(pixel(caret, 20), kWhite);
    EXPECT_EQ(pixel(caret + 3, 20), kBlue);
}

TEST_F(TextEdit, RemovingOrClosingWhileEditingKeepsTheText) {
    click({50, 20});
    type("Kept");
    CTextEditField* field = edit->field();
    // The extra reference keeps the control alive through removeChild, so its text can be checked
    // and the same object added back.
    edit->addReference();
    // Removing the control ends the edit, keeps the typed text and gives the keyboard back.
    frame->removeChild(edit);
    EXPECT_FALSE(edit->isEditing());
    EXPECT_FALSE(inFrame(field));
    EXPECT_EQ(edit->text(), "Kept");
    EXPECT_FALSE(window().hasKeyboardFocus());
    EXPECT_TRUE(frame->addChild(edit));

    click({50, 20});
    type("Closed");
    edit->addReference();
    // Closing the frame also ends the edit with the text kept. frame is then set to null so that
    // TearDown does not close it again, and the test's own reference is dropped last.
    frame->closeFrame();
    frame = nullptr;
    EXPECT_EQ(edit->text(), "Closed");
    edit->dropReference();
}

} // namespace
} // namespace KYTGUI::Test
