// Option menus: entries and indexes, the pop-up by mouse and keyboard, sub-menus, long menus.
#include "kytgui/COptionMenu.h"
#include "kytgui/COptionMenuPopup.h"
#include "tests/kytgui/ControlFixture.h"

#include <string>

namespace KYTGUI::Test {
namespace {

// Every test starts with a 300 by 200 frame holding the menu with tag 7. Its entries are Saw 0,
// Square 1, a separator 2, the disabled Noise 3, the title Filters 4 and Pulse 5. Blue back and
// white font colours give the pixel checks known values.
class OptionMenu : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(frame->setFrameSize(300, 200));
        menu = add(new COptionMenu({10, 10, 60, 30}, &listener, 7));
        menu->setBackColor({0, 0, 255, 255});
        menu->setFontColor({255, 255, 255, 255});
        menu->addEntry("Saw");
        menu->addEntry("Square");
        menu->addEntry("", kMenuItemSeparator);
        menu->addEntry("Noise", kMenuItemDisabled);
        menu->addEntry("Filters", kMenuItemTitle);
        menu->addEntry("Pulse");
    }
    // The open pop-up is the frame's modal view. The cast gives null when there is no modal view,
    // so the tests use it to ask whether the pop-up is open.
    COptionMenuPopup* popup() const { return dynamic_cast<COptionMenuPopup*>(frame->modalView()); }
    ViewPoint rowCentre(std::size_t level, std::int32_t index) const {
        const ViewRect r = popup()->rowRect(level, index);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    COptionMenu* menu = nullptr;
};

// Six entries give a maximum of 5, and indexes outside 0..5 give null. currentIndex(false) leaves
// separators out of the count, so value 5 maps to 4, because one separator comes before Pulse.
// After all entries are removed, the value is 0, the text is empty and a click opens nothing.
TEST_F(OptionMenu, EntriesSetTheRangeAndIndexesCountSeparatorsOnRequest) {
    EXPECT_EQ(menu->entryCount(), 6);
    EXPECT_EQ(menu->maximum(), 5);
    EXPECT_EQ(menu->entryAt(6), nullptr);
    EXPECT_EQ(menu->entryAt(-1), nullptr);
    menu->assignValue(5);
    EXPECT_EQ(menu->currentIndex(), 5);
    EXPECT_EQ(menu->currentIndex(false), 4);
    EXPECT_EQ(menu->displayedText(), "Pulse");
    menu->removeAllEntries();
    EXPECT_EQ(menu->entryCount(), 0);
    EXPECT_EQ(menu->currentValue(), 0);
    EXPECT_EQ(menu->displayedText(), "");
    click({20, 20});
    EXPECT_EQ(frame->modalView(), nullptr) << "nothing to pop up";
}

// The pop-up opens just below the control: its top of 30 is the control's bottom, its left of 10
// is the control's left, and it is at least the control's 50 wide. Clicks on rows 2, 3 and 4 leave
// it open and report nothing.
TEST_F(OptionMenu, AClickPopsUpTheEntriesAndAnotherChoosesOne) {
    click({20, 20});
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(frame->focusView(), popup());
    EXPECT_EQ(popup()->boxOf(0).top, 30) << "below the control";
    EXPECT_EQ(popup()->boxOf(0).left, 10);
    EXPECT_GE(popup()->boxOf(0).width(), 50);
    // Separators, disabled entries and titles cannot be chosen.
    for (std::int32_t index : {2, 3, 4}) {
        click(rowCentre(0, index));
        ASSERT_NE(popup(), nullptr) << index;
    }
    EXPECT_TRUE(reports().empty());
    click(rowCentre(0, 1));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(menu->currentValue(), 1);
    EXPECT_EQ(menu->lastChosenMenu(), menu);
    EXPECT_EQ(menu->lastChosenIndex(), 1);
    // A choice is reported as one full edit: begin, the value change for tag 7, then end.
    // Afterwards the focus is cleared.
    EXPECT_EQ(reports(),
              (Log{"editBegins", "hostBegin 7", "valueChanged 7 1", "hostEnd 7", "editEnds"}));
    EXPECT_EQ(frame->focusView(), nullptr);
}

TEST_F(OptionMenu, AClickOutsideOrEscapeDismissesWithoutAChoice) {
    const struct {
        const char* what;
        bool escape;
    } cases[] = {{"click outside", false}, {"escape", true}};
    for (const auto& c : cases) {
        // The right button opens the pop-up too. The point 290,190 lies inside the 300 by 200
        // frame but outside the pop-up.
        click({20, 20}, kRightButton);
        ASSERT_NE(popup(), nullptr) << c.what;
        if (c.escape)
            key(VirtualKey::escape);
        else
            click({290, 190});
        EXPECT_EQ(popup(), nullptr) << c.what;
        EXPECT_EQ(menu->currentValue(), 0) << c.what;
        EXPECT_TRUE(reports().empty()) << c.what;
    }
}

// Return opens the pop-up for the menu that has the keyboard focus, with the current entry
// highlighted. Down from 1 jumps straight to 5 because rows 2 to 4 cannot be chosen. Down at the
// last choice stays there.
TEST_F(OptionMenu, KeysMoveThroughTheChoicesAndChoose) {
    frame->setFocusView(menu);
    key(VirtualKey::returnKey);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->highlighted(0), 0) << "the current entry";
    key(VirtualKey::down);
    EXPECT_EQ(popup()->highlighted(0), 1);
    key(VirtualKey::down);
    EXPECT_EQ(popup()->highlighted(0), 5) << "past separator, disabled entry and title";
    key(VirtualKey::down);
    EXPECT_EQ(popup()->highlighted(0), 5);
    key(VirtualKey::home);
    EXPECT_EQ(popup()->highlighted(0), 0);
    key(VirtualKey::end);
    key(VirtualKey::returnKey);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(menu->currentValue(), 5);
    EXPECT_EQ(frame->focusView(), menu) << "the focus comes back";

    // Closed, Up and Down choose the neighbouring choice at once.
    log.clear();
    // With the menu closed and at 5, Up skips rows 4 to 2 and lands on 1. Further Ups stop at 0,
    // and two Downs go 0, then 1, then 5.
    key(VirtualKey::up);
    EXPECT_EQ(menu->currentValue(), 1);
    EXPECT_EQ(reports(),
              (Log{"editBegins", "hostBegin 7", "valueChanged 7 1", "hostEnd 7", "editEnds"}));
    key(VirtualKey::up);
    key(VirtualKey::up);
    EXPECT_EQ(menu->currentValue(), 0);
    key(VirtualKey::down);
    key(VirtualKey::down);
    EXPECT_EQ(menu->currentValue(), 5);
}

// The sub-menu becomes entry 6, "More". With the menu closed, Up and Down skip it. In the pop-up
// it can be highlighted, Right opens it as a second level and Left closes it again.
TEST_F(OptionMenu, SubMenusOpenBesideAndReportThroughTheirMenu) {
    auto* waves = new COptionMenu();
    waves->addEntry("Sine");
    waves->addEntry("Triangle");
    menu->addEntry(waves, "More");
    // The creator's reference is dropped here, yet waves is used below, so the menu keeps a
    // reference of its own.
    waves->dropReference();
    frame->setFocusView(menu);
    EXPECT_EQ(key(VirtualKey::down), kKeyHandled);
    EXPECT_EQ(menu->currentValue(), 1);
    key(VirtualKey::down);
    EXPECT_EQ(menu->currentValue(), 5) << "Up and Down pass over sub-menus";

    key(VirtualKey::returnKey);
    key(VirtualKey::down);
    EXPECT_EQ(popup()->highlighted(0), 6) << "in the pop-up a sub-menu can be reached";
    key(VirtualKey::right);
    ASSERT_EQ(popup()->levelCount(), 2u);
    // The second level starts one pixel left of the first level's right edge, so the two boxes
    // overlap by a single column.
    EXPECT_EQ(popup()->boxOf(1).left, popup()->boxOf(0).right - 1);
    EXPECT_EQ(popup()->highlighted(1), 0);
    key(VirtualKey::left);
    EXPECT_EQ(popup()->levelCount(), 1u);

    click(rowCentre(0, 6));
    ASSERT_EQ(popup()->levelCount(), 2u);
    log.clear();
    click(rowCentre(1, 1));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(waves->currentValue(), 1);
    EXPECT_EQ(menu->currentValue(), 5) << "the sub-menu's value changed, not this one's";
    EXPECT_EQ(menu->lastChosenMenu(), waves);
    EXPECT_EQ(menu->lastChosenIndex(), 1);
    // Choosing Triangle sets the sub-menu to 1. The report still comes through tag 7 with the
    // outer menu's unchanged value of 5, while lastChosenMenu and lastChosenIndex name the
    // sub-menu entry.
    EXPECT_EQ(reports(),
              (Log{"editBegins", "hostBegin 7", "valueChanged 7 5", "hostEnd 7", "editEnds"}));
}

// Hovering moves the highlight to row 5, but not to the disabled row 3. A highlighted row shows
// white near its right edge, while an ordinary row keeps the blue back colour.
TEST_F(OptionMenu, HoverHighlightsAndTheLookFollowsTheMenu) {
    menu->setStyle(kOptionMenuCheckStyle);
    menu->assignValue(1);
    click({20, 20});
    frame->onMouseMoved(rowCentre(0, 5), 0);
    EXPECT_EQ(popup()->highlighted(0), 5);
    frame->onMouseMoved(rowCentre(0, 3), 0);
    EXPECT_EQ(popup()->highlighted(0), 5) << "disabled entries are not highlighted";

    const ViewRect pulse = popup()->rowRect(0, 5);
    const ViewRect saw = popup()->rowRect(0, 0);
    EXPECT_EQ(pixel(int(pulse.right) - 2, int(pulse.top) + 2), kWhite) << "highlighted";
    EXPECT_EQ(pixel(int(saw.right) - 2, int(saw.top) + 2), kBlue);
    // The check mark of the current entry lies in the gutter left of its title.
    const ViewRect square = popup()->rowRect(0, 1);
    // The back colour is blue with a red channel of 0, so counting pixels with red above 128 in a
    // gutter one row-height wide finds the drawn check mark. A count above 3 means something light
    // was drawn there.
    int marked = 0;
    for (int x = int(square.left); x < int(square.left + popup()->rowHeight()); ++x) {
        for (int y = int(square.top); y < int(square.bottom); ++y)
            marked += pixel(x, y).red > 128;
    }
    EXPECT_GT(marked, 3);
    key(VirtualKey::escape);
}

// In popup style the current entry, row 1, opens with its top at 60, which is the control's own
// top, so it lies over the control.
TEST_F(OptionMenu, PopupStyleOpensWithTheCurrentEntryOverTheControl) {
    menu->setViewRect({10, 60, 60, 80});
    menu->setStyle(kOptionMenuPopupStyle);
    menu->assignValue(1);
    click({20, 70});
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->rowRect(0, 1).top, 60);
}

// The 765 by 338 frame matches the editor size. With 128 entries the box is kept inside the frame
// and scrolls. A row scrolled out of view gives an empty rowRect: row 100 is visible at opening
// and row 0 is not.
TEST_F(OptionMenu, OneHundredAndTwentyEightEntriesFitTheEditorByScrolling) {
    ASSERT_TRUE(frame->setFrameSize(765, 338));
    menu->removeAllEntries();
    for (int i = 0; i < 128; ++i)
        menu->addEntry("Program " + std::to_string(i + 1));
    menu->setViewRect({300, 150, 360, 170});
    menu->assignValue(100);
    click({320, 160});
    ASSERT_NE(popup(), nullptr);
    const ViewRect box = popup()->boxOf(0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, 338);
    EXPECT_LE(box.right, 765);
    EXPECT_FALSE(popup()->rowRect(0, 100).isEmpty()) << "opens with the current entry in view";
    EXPECT_TRUE(popup()->rowRect(0, 0).isEmpty());

    key(VirtualKey::end);
    EXPECT_EQ(popup()->highlighted(0), 127);
    EXPECT_FALSE(popup()->rowRect(0, 127).isEmpty());
    key(VirtualKey::home);
    EXPECT_EQ(popup()->firstVisibleRow(0), 0);
    // Two wheel steps down move the first visible row from 0 to 6.
    frame->onWheel({box.left + 5, box.top + 30}, -2, 0);
    EXPECT_EQ(popup()->firstVisibleRow(0), 6);
    // The strip at the bottom of the box scrolls further down, and the pop-up stays open.
    click({box.left + 5, box.bottom - 4}); // the strip with the arrow down
    EXPECT_GT(popup()->firstVisibleRow(0), 6);
    EXPECT_NE(popup(), nullptr);

    // Two rows below the top visible row is surely on screen, and choosing it sets the value to
    // its index.
    const std::int32_t row = popup()->firstVisibleRow(0) + 2;
    click(rowCentre(0, row));
    EXPECT_EQ(menu->currentValue(), row);
}

} // namespace
} // namespace KYTGUI::Test
