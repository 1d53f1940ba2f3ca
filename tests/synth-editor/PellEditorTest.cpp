// Tarsk's editor on an offscreen window: the panel it builds, what each control does to the
// synthesizer and reports to the host, and how changes made elsewhere reach the open editor.
#include "tests/synth-editor/TarskEditorHost.h"

#include "kytgui/CAnimKnob.h"
#include "kytgui/COnOffButton.h"
#include "kytgui/COptionMenuPopup.h"
#include "kytgui/CTextLabel.h"
#include "synth-editor/CDigit.h"
#include "tests/kytgui/Pixels.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Halvern {
namespace {

using namespace KYTGUI;
using ParameterId::channelProgram;
using ParameterId::currentChannel;

// Before any editor is opened, the host can already read the layout's size.
TEST(TarskEditorSize, IsTheLayoutsBeforeTheEditorOpens) {
    TarskEditorHost host;
    EditorRect* rect = nullptr;
    EXPECT_EQ(host.dispatch(reqEditorRect, 0, 0, 0.0f, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 765);
    EXPECT_EQ(rect->bottom, 338);
}

using TarskEditor = OpenTarskEditor;

TEST_F(TarskEditor, BuildsThePanelWithEveryControlOnceAndTheLedsInChannelOrder) {
    EXPECT_EQ(frame().viewRect(), (ViewRect{0, 0, 765, 338}));
    std::multiset<std::int32_t> tags;
    for (const Shared<CControl>& c : editor().controlList())
        tags.insert(c->tag());
    std::multiset<std::int32_t> expected;
    // Expected tags are every parameter id up to maxVoices except bendRange and the id equal to
    // kProgramParameterCount, plus the two button tag ranges. A multiset makes a duplicated
    // control fail the comparison.
    for (std::int32_t id = 0; id <= ParameterId::maxVoices; ++id)
        if (id != ParameterId::bendRange && id != kProgramParameterCount)
            expected.insert(id);
    for (std::int32_t tag = PellEditor::kChannelUp; tag <= PellEditor::kVoicesDown; ++tag)
        expected.insert(tag);
    for (std::int32_t tag = PellEditor::kProgramName; tag <= PellEditor::kVectorSwitch; ++tag)
        expected.insert(tag);
    EXPECT_EQ(tags, expected);

    // Two rows of eight LEDs. LED i sits at left 29 + 12 * (i % 8), top 296 in the first row and
    // 310 in the second. For example, LED 9 is at (41, 310), 11 x 11.
    ASSERT_EQ(editor().ledList().size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        const CControl& led = *editor().ledList()[i];
        const double left = 19 + 10 + 12 * static_cast<double>(i % 8);
        const double top = 286 + (i < 8 ? 10 : 24);
        EXPECT_EQ(led.frameRect(), (ViewRect{left, top, left + 11, top + 11})) << "LED " << i;
        // LEDs only show activity and take no clicks.
        EXPECT_FALSE(led.isMouseEnabled());
    }
}

TEST_F(TarskEditor, TheInvisibleProgramMenuOverTheProgramDisplayOpensOnAClick) {
    auto& menu = dynamic_cast<COptionMenu&>(control(PellEditor::kProgramMenu));
    const ViewRect display = control(channelProgram).frameRect();
    // The menu must cover the whole program display: their intersection is the display itself.
    EXPECT_EQ(display.intersection(menu.frameRect()), display);
    ASSERT_EQ(menu.entryCount(), 128);
    // Titles are the one-based number padded to three characters, then a space and the name.
    EXPECT_EQ(menu.entryAt(0)->title(), "  1 " + host.programName(0));
    EXPECT_EQ(menu.entryAt(127)->title(), "128 " + host.programName(127));

    // The click lands on the menu lying over the display and opens its popup as the frame's modal
    // view.
    click(centreOf(channelProgram));
    auto* popup = dynamic_cast<COptionMenuPopup*>(frame().modalView());
    ASSERT_NE(popup, nullptr);
    const ViewRect row = popup->rowRect(0, 3);
    ASSERT_FALSE(row.isEmpty());
    // Choosing row 3 closes the popup and selects program 4 (one-based). The name shown is the one
    // at index 3.
    click({(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    EXPECT_EQ(frame().modalView(), nullptr);
    EXPECT_EQ(host.program(), 4);
    EXPECT_EQ(dynamic_cast<CDigit&>(control(channelProgram)).shownNumber(), 4);
    EXPECT_EQ(dynamic_cast<CTextEdit&>(control(PellEditor::kProgramName)).text(),
              host.programName(3));
}

TEST_F(TarskEditor, AProgramParameterEditReachesTheHostUnderTheCurrentChannelsIndex) {
    host.selectChannel(3);
    idle();
    host.messages.clear();
    // The mixer's first slider takes the value where it is clicked.
    const ViewRect slider = control(ParameterId::mix1).frameRect();
    click({slider.left + slider.width() * 0.75, (slider.top + slider.bottom) / 2});
    // Parameters are laid out in blocks of kProgramParameterCount per channel. Channel 3 therefore
    // uses block 2.
    const std::int32_t index = 2 * kProgramParameterCount + ParameterId::mix1;
    const float value = control(ParameterId::mix1).currentValue();
    EXPECT_GT(value, 0.55f);
    // One click must send begin, change and end for that index, in that order. Begin and end carry
    // 0.
    EXPECT_EQ(host.messages, (std::vector<HostMessage>{{hostEditBegin, index, 0},
                                                       {hostParameterChanged, index, value},
                                                       {hostEditEnd, index, 0}}));
    EXPECT_EQ(host.synth().readParameter(index), value);
}

TEST_F(TarskEditor, StepButtonsMoveTheirDisplayWithinItsRange) {
    const struct {
        std::int32_t id;
        std::int32_t from;
        std::int32_t button;
        std::int32_t to;
    } cases[] = {
        {currentChannel, 16, PellEditor::kChannelUp, 16},
        {currentChannel, 1, PellEditor::kChannelDown, 1},
        {currentChannel, 7, PellEditor::kChannelUp, 8},
        {ParameterId::channelOutput, 1, PellEditor::kOutputUp, 2},
        {ParameterId::channelOutput, 4, PellEditor::kOutputUp, 4},
        {channelProgram, 5, PellEditor::kProgramTenDown, 1},
        {channelProgram, 125, PellEditor::kProgramTenUp, 128},
        {channelProgram, 40, PellEditor::kProgramTenUp, 50},
        {channelProgram, 128, PellEditor::kProgramDown, 127},
        {ParameterId::maxVoices, 64, PellEditor::kVoicesUp, 64},
        {ParameterId::maxVoices, 10, PellEditor::kVoicesDown, 9},
    };
    const std::int32_t steps[] = {15, 0, 0, 0, 3, 127, 0, 0, 63}; // by id from 38
    for (const auto& c : cases) {
        // range is the number of steps of the setting. Writing (from - 1) / range makes the
        // display show from. For example, maxVoices from 10 writes 9 / 63.
        const std::int32_t range = steps[c.id - currentChannel];
        host.synth().applyEditorValue(c.id, static_cast<float>(c.from - 1) / range);
        idle();
        click(centreOf(c.button));
        // At the ends the step is clamped: channel 16 up stays 16, and program 125 up by ten stops
        // at 128.
        EXPECT_EQ(host.shown(range, c.id), c.to) << c.id << " from " << c.from;
        EXPECT_EQ(dynamic_cast<CDigit&>(control(c.id)).shownNumber(), c.to)
            << c.id << " from " << c.from;
    }
}

// For the values a host writes, each selector knob shows the position the engine selects, each
// switch shows whether the engine has it on, and each display numbers its setting's positions.
TEST_F(TarskEditor, ControlsShowThePositionsTheEngineSelects) {
    for (std::int32_t id = 0; id < kProgramParameterCount; ++id) {
        const std::int32_t positions = kProgramParameters[id].positions;
        if (positions == kContinuous)
            continue;
        // Besides both ends, an interior value and a tiny positive one, each position boundary is
        // tried with the float just below it. This checks rounding on both sides of every
        // boundary.
        std::vector<float> values = {0.0f, 1.0f, 0.2f, 1e-7f};
        for (std::int32_t k = 1; k < positions; ++k) {
            values.push_back(positionValue(id, k));
            values.push_back(std::nextafter(positionValue(id, k), 0.0f));
        }
        auto* knob = dynamic_cast<CAnimKnob*>(&control(id));
        auto* button = dynamic_cast<COnOffButton*>(&control(id));
        // A two-position setting must be an on/off button. Every other stepped setting must be an
        // animated knob with one frame per position.
        ASSERT_TRUE(positions == kSwitchPositions ? button != nullptr : knob != nullptr) << id;
        if (knob) {
            EXPECT_EQ(knob->frameCount(), positions) << id;
        }
        for (const float value : values) {
            host.synth().writeParameter(id, value); // channel 1, the current one
            idle();
            const std::int32_t shown =
                knob ? knob->currentFrame() : (button->currentValue() == button->maximum() ? 1 : 0);
            EXPECT_EQ(shown, selectedPosition(id, value)) << id << " := " << value;
        }
    }
    for (const EditorSetting& setting : kEditorSettings) {
        if (auto* display = dynamic_cast<CDigit*>(&control(setting.id))) {
            // Each display numbers its positions from 1 up to the setting's count.
            EXPECT_EQ(display->shownMinimum(), 1) << setting.id;
            EXPECT_EQ(display->shownMaximum(), setting.positions) << setting.id;
        }
    }
}

TEST_F(TarskEditor, ACommandButtonActsOnItsPressOnly) {
    // Compare swaps the edited sound with the one before the edits: twice would undo it.
    host.automate(0, ParameterId::cutoff, 0.1f);
    const float edited = host.synth().editorValue(ParameterId::cutoff);
    click(centreOf(ParameterId::compare));
    const float compared = host.synth().editorValue(ParameterId::cutoff);
    // If the release also triggered Compare, the second swap would restore the edited value and
    // this inequality would fail.
    EXPECT_NE(compared, edited);
    EXPECT_EQ(control(ParameterId::cutoff).currentValue(), compared);
}

TEST_F(TarskEditor, CopyAndPasteCarryASoundToAnotherChannel) {
    host.automate(0, ParameterId::q, 0.3f);
    // Held while a controller arrives and the editor reloads its controls.
    frame().onMouseDown(centreOf(ParameterId::copy), kLeftButton);
    // A controller arriving while the button is held must not turn the held press into a second
    // copy or lose it.
    host.midi(0xB0, 7, 90);
    idle();
    frame().onMouseUp(centreOf(ParameterId::copy), 0);
    click(centreOf(PellEditor::kChannelUp));
    EXPECT_EQ(host.channel(), 2);
    click(centreOf(ParameterId::paste));
    // The paste lands in channel 2's block, one kProgramParameterCount above channel 1.
    EXPECT_EQ(host.synth().readParameter(kProgramParameterCount + ParameterId::q), 0.3f);
    EXPECT_EQ(control(ParameterId::q).currentValue(), 0.3f);
}

TEST_F(TarskEditor, RenamingRenamesTheCurrentProgramAndTheMenuFollowsAtTheNextIdle) {
    // Program 12 is one-based, so its name is read at index 11.
    host.selectProgram(12);
    idle();
    click(centreOf(PellEditor::kProgramName));
    // Characters are given as key presses. Only the space also carries a virtual key.
    for (char c : std::string("Glass Pad"))
        frame().onKeyDown(
            {static_cast<unsigned char>(c), c == ' ' ? VirtualKey::space : VirtualKey::none, 0});
    // Return commits the typed name to the program.
    frame().onKeyDown({0, VirtualKey::returnKey, 0});
    EXPECT_EQ(host.programName(11), "Glass Pad");
    auto& menu = dynamic_cast<COptionMenu&>(control(PellEditor::kProgramMenu));
    idle();
    // The menu title changes only at the idle, padded to " 12 ".
    EXPECT_EQ(menu.entryAt(11)->title(), " 12 Glass Pad");
    EXPECT_EQ(menu.currentIndex(), 11);
}

TEST_F(TarskEditor, DraggingADisplayStepsByTheDigitUnderThePointer) {
    // The program display lies under its menu, so its drags are sent to it directly.
    auto& display = dynamic_cast<CDigit&>(control(channelProgram));
    const ViewRect r = display.viewRect();
    const double middle = (r.top + r.bottom) / 2;
    const double step = r.height() / 2;
    // Digit p starts 13 points right of the previous one. Adding 5 lands inside the 10-point-wide
    // digit. One step is half the display's height.
    auto digitX = [&](int position) { return r.left + position * 13 + 5; };
    // position 0 is the hundreds digit, 1 the tens and 2 the ones. A drag of 2 steps on the tens
    // turns 50 into 70. 50 up by a hundred clamps to 128, and 3 down by ten clamps to 1. A drag of
    // 0.9 of a step changes nothing.
    const struct {
        std::int32_t from;
        int position;
        double up; // in steps
        std::int32_t to;
    } cases[] = {
        {5, 0, 1, 105},  {50, 0, 1, 128},  {50, 1, 2, 70},
        {50, 2, -3, 47}, {50, 2, 0.9, 50}, {3, 1, -1, 1},
    };
    for (const auto& c : cases) {
        host.selectProgram(c.from);
        idle();
        host.messages.clear();
        const ViewPoint from{digitX(c.position), middle};
        EXPECT_EQ(display.handleMouseDown(from, kLeftButton), kMouseHandled);
        display.handleMouseMoved({from.x, middle - c.up * step}, kLeftButton);
        display.handleMouseUp({from.x, middle - c.up * step}, 0);
        EXPECT_EQ(host.program(), c.to) << c.from << " digit " << c.position << " by " << c.up;
        // The program number is kept in the synthesizer and sends the host nothing.
        EXPECT_TRUE(host.messages.empty()) << "the program is no host parameter";
    }
    // Back down to where the drag began shows the number it began with.
    host.selectProgram(20);
    idle();
    display.handleMouseDown({digitX(2), middle}, kLeftButton);
    display.handleMouseMoved({digitX(2), middle - 3 * step}, kLeftButton);
    // The change follows the pointer's distance from the press, so moving back undoes it instead
    // of adding to it.
    EXPECT_EQ(host.program(), 23);
    display.handleMouseMoved({digitX(2), middle}, kLeftButton);
    display.handleMouseUp({digitX(2), middle}, 0);
    EXPECT_EQ(host.program(), 20);
    // Alt and the left button return it to its default value (0.5).
    EXPECT_EQ(display.handleMouseDown({digitX(2), middle}, kLeftButton | kAlt),
              kMouseHandledDontTrack);
    EXPECT_EQ(host.program(), 65);

    // The voices display takes its drags from the frame.
    host.synth().applyEditorValue(ParameterId::maxVoices, 9 / 63.0f);
    idle();
    const ViewRect voices = control(ParameterId::maxVoices).frameRect();
    const double y = (voices.top + voices.bottom) / 2;
    drag({voices.left + 5, y}, {voices.left + 5, y - step});
    EXPECT_EQ(host.shown(63, ParameterId::maxVoices), 20);
}

TEST_F(TarskEditor, DigitsAreCopiedFromTheStripWithLeadingZeros) {
    host.selectProgram(7);
    idle();
    auto& display = dynamic_cast<CDigit&>(control(channelProgram));
    cairo_surface_t* strip = display.backgroundBitmap()->image();
    cairo_surface_t* panel = window().backingImage();
    const ViewRect r = display.frameRect();
    // Program 7 is drawn as three digits, 0, 0 and 7.
    const int shownDigits[] = {0, 0, 7};
    // Digit d is the 10 x 20 block at x = 10 * d of the strip. Each panel digit must copy it pixel
    // for pixel.
    for (int position = 0; position < 3; ++position)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(
                    KYTGUI::Test::pixelAt(panel, int(r.left) + position * 13 + x, int(r.top) + y),
                    KYTGUI::Test::pixelAt(strip, shownDigits[position] * 10 + x, y))
                    << "digit " << position << " at " << x << "," << y;
}

TEST_F(TarskEditor, BothHotSpotsShowTheAboutPictureUntilItIsClicked) {
    std::uint64_t now = 0;
    // A fake clock lets the test end the fade in by advancing time.
    frame().setClock([&now] { return now; });
    // Both hot spots are near the top edge, one at each side.
    for (const ViewPoint spot : {ViewPoint{40, 8}, ViewPoint{720, 8}}) {
        click(spot);
        CView* about = frame().modalView();
        ASSERT_NE(about, nullptr) << spot.x;
        // The about picture covers the whole frame as a modal view.
        EXPECT_EQ(about->viewRect(), frame().viewRect());
        now += 1000; // the fade in is over
        idle();
        idle();
        cairo_surface_t* picture = about->backgroundBitmap()->image();
        // Sample points across the panel must show the picture's own pixels.
        for (const ViewPoint p : {ViewPoint{100, 100}, ViewPoint{400, 200}, ViewPoint{700, 300}})
            EXPECT_EQ(KYTGUI::Test::pixelAt(window().backingImage(), int(p.x), int(p.y)),
                      KYTGUI::Test::pixelAt(picture, int(p.x), int(p.y)));
        click({400, 200});
        now += 1000;
        idle();
        EXPECT_EQ(frame().modalView(), nullptr) << "closed by a click";
    }
}

TEST_F(TarskEditor, VersionLabelAndVectorSwitchShowWhatTheEditorSays) {
    EXPECT_EQ(dynamic_cast<CTextLabel&>(control(PellEditor::kVersionLabel)).text(), "2.0.0.34");
    CControl& box = control(PellEditor::kVectorSwitch);
    EXPECT_EQ(box.currentValue(), box.maximum());
    (void)host.synth().takeParametersChanged();
    host.messages.clear();
    click(centreOf(PellEditor::kVectorSwitch));
    EXPECT_EQ(box.currentValue(), box.minimum()) << "the box changes";
    EXPECT_FALSE(host.synth().takeParametersChanged()) << "the synthesizer does not";
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TarskEditor, ChangesFromTheHostAndMidiShowAtTheNextIdle) {
    host.selectChannel(2);
    idle();
    const float glide = control(ParameterId::glide).currentValue();
    // automate takes a zero-based channel: 1 is channel 2, the current one, and 0 is channel 1.
    host.automate(1, ParameterId::cutoff, 0.123f); // the current channel
    host.automate(0, ParameterId::glide, 0.987f);  // another one
    EXPECT_NE(control(ParameterId::cutoff).currentValue(), 0.123f) << "not before the idle";
    idle();
    EXPECT_EQ(control(ParameterId::cutoff).currentValue(), 0.123f);
    EXPECT_EQ(control(ParameterId::glide).currentValue(), glide);

    const std::int32_t controller = kProgramParameters[ParameterId::q].controller;
    // Controller status with low nibble 1 is MIDI channel 2, the current channel. Value 127 maps
    // to 1.0.
    host.midi(0xB1, controller, 127);
    idle();
    EXPECT_EQ(control(ParameterId::q).currentValue(), 1.0f);

    // Program change 41 shows as program 42, since the display is one-based.
    host.midi(0xC1, 41, 0); // program 42
    idle();
    EXPECT_EQ(dynamic_cast<CDigit&>(control(channelProgram)).shownNumber(), 42);
    EXPECT_EQ(dynamic_cast<CTextEdit&>(control(PellEditor::kProgramName)).text(),
              host.programName(41));
}

TEST_F(TarskEditor, LedsFollowTheChannelsThatSounded) {
    // An LED with value 0 counts as lit.
    auto lit = [&] {
        std::vector<int> channels;
        for (std::size_t i = 0; i < 16; ++i)
            if (editor().ledList()[i]->currentValue() == 0)
                channels.push_back(static_cast<int>(i));
        return channels;
    };
    idle();
    EXPECT_EQ(lit(), std::vector<int>{});
    // The low nibble of the status picks the channel, so these notes sound channels 4 and 12
    // counted from zero.
    host.midi(0x94, 60, 100);
    host.midi(0x9C, 64, 100);
    host.render();
    idle();
    EXPECT_EQ(lit(), (std::vector<int>{4, 12}));
    host.midi(0x84, 60, 0);
    host.midi(0x8C, 64, 0);
    // Notes fade after their note-off, so rendering continues until the LEDs go dark or 2000
    // blocks pass.
    for (int block = 0; block < 2000 && !lit().empty(); ++block) {
        host.render();
        idle();
    }
    EXPECT_EQ(lit(), std::vector<int>{}) << "dark once the notes have ended";
}

TEST_F(TarskEditor, AnIdleWithNothingChangedPaintsNothing) {
    // The first idle, run when the fixture opened, painted the whole frame. An idle with nothing
    // new must paint nothing.
    EXPECT_EQ(window().lastPaintedArea(), frame().viewRect()) << "the first idle painted all";
    idle();
    EXPECT_TRUE(window().lastPaintedArea().isEmpty());
    host.automate(0, ParameterId::cutoff, 0.9f);
    idle();
    // A single changed control repaints only its own frame.
    EXPECT_EQ(window().lastPaintedArea(), control(ParameterId::cutoff).frameRect());
}

TEST(TarskEditors, ShareOneLayoutThatOutlivesTheFirstEditorClosed) {
    auto first = std::make_unique<TarskEditorHost>();
    TarskEditorHost second;
    ASSERT_TRUE(first->editor().openEditor(nullptr));
    ASSERT_TRUE(second.editor().openEditor(nullptr));
    // The second editor must still draw, idle and reopen after the first host is gone. This shows
    // the layout is not owned by the first editor alone.
    first.reset(); // closes its editor and drops its share
    second.editor().drawArea(nullptr);
    second.editor().idleEditor();
    second.editor().closeEditor();
    EXPECT_TRUE(second.editor().openEditor(nullptr));
    second.editor().closeEditor();
    TarskEditorHost third;
    EXPECT_TRUE(third.editor().openEditor(nullptr)) << "after the last, read anew";
}

} // namespace
} // namespace Halvern
