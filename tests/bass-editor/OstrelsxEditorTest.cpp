// Ostrel's editor on an offscreen frame: the views its table builds, and every road a value
// takes between the controls, the bass and the host.
#include "tests/bass-editor/EditorFixture.h"
#include "tests/kytgui/Pixels.h"

#include "bass-editor/CTransparentHorizontalSlider.h"
#include "bass/engine/BassParameterNumber.h"
#include "kytgui/CKnob.h"
#include "kytgui/CSplashScreen.h"
#include "kytgui/platform/PlatformWindowFactory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace ostreleditortest {
namespace {

using KYTGUI::kControl;
using KYTGUI::kLeftButton;
using KYTGUI::kShift;
using KYTGUI::ViewRect;
using KYTGUI::VirtualKey;
namespace Parameter = BassParameterNumber;

// Builds one line per view: the first name in the list that isClass accepts, or "?" if none does,
// then the tag for controls, the view rectangle and a no-mouse mark. The first match wins, so the
// order of the list decides the name of a view that answers to several.
std::string describe(const KYTGUI::CView& view) {
    static const char* const classes[] = {"CTransparentHorizontalSlider",
                                          "CFxParamDisplay",
                                          "CBitmapView",
                                          "CKnob",
                                          "CSplashScreen",
                                          "CVerticalSwitch",
                                          "CViewContainer"};
    std::string text = "?";
    for (const char* name : classes) {
        if (view.isClass(name)) {
            text = name;
            break;
        }
    }
    if (const auto* control = dynamic_cast<const KYTGUI::CControl*>(&view))
        text += " " + std::to_string(control->tag());
    const ViewRect& r = view.viewRect();
    char rect[64];
    // %g drops trailing zeros, so a knob reads " 79,206,106,233" rather than six decimals per
    // edge.
    std::snprintf(rect, sizeof rect, " %g,%g,%g,%g", r.left, r.top, r.right, r.bottom);
    text += rect;
    if (!view.isMouseEnabled())
        text += " no-mouse";
    return text;
}

std::vector<std::string> describeChildren(const KYTGUI::CViewContainer& container) {
    std::vector<std::string> lines;
    // Children come in container order, which the tests below read as drawing order.
    for (const KYTGUI::CView* child : container.children())
        lines.push_back(describe(*child));
    return lines;
}

// Floored, so a knob from 79 to 106 and 206 to 233 is hit at 92,219, inside the view on every
// side.
ViewPoint centreOf(const ViewRect& r) {
    return {std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2)};
}

TEST_F(OpenEditor, BuildsTheBassFromItsTable) {
    EditorRect* rect = nullptr;
    // The host passes a pointer to a rectangle pointer; the bass fills it with its own rectangle
    // rather than copying into one.
    ASSERT_EQ(bass.handleHostRequest(reqEditorRect, 0, 0, &rect, 0), 1);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 256);
    EXPECT_EQ(rect->right, 413);
    EXPECT_TRUE(bass.effectRecord()->flags & kFlagHasEditor);
    EXPECT_EQ(frame().viewRect(), (ViewRect{0, 0, 413, 256}));

    // Drawing order: knobs, displays and the switch on the frame, the upper strip last.
    EXPECT_EQ(describeChildren(frame()), (std::vector<std::string>{
                                             "CKnob 4 79,206,106,233",
                                             "CKnob 5 179,209,206,236",
                                             "CKnob 0 129,220,156,247",
                                             "CKnob 3 37,180,64,207",
                                             "CFxParamDisplay 4 80,192,105,202 no-mouse",
                                             "CFxParamDisplay 5 178,196,203,206 no-mouse",
                                             "CFxParamDisplay 0 131,207,156,217 no-mouse",
                                             "CFxParamDisplay 3 36,166,61,176 no-mouse",
                                             "CVerticalSwitch 10001 280,177,306,192",
                                             "CViewContainer 0,0,413,160",
                                         }));
    // The strip is the frame's last child, so it is drawn after, and over, the knobs, displays and
    // switch.
    ASSERT_EQ(editor->upperStrip(), frame().children().back());
    EXPECT_EQ(describeChildren(*editor->upperStrip()),
              (std::vector<std::string>{
                  "CBitmapView 0,0,413,160 no-mouse",
                  "CTransparentHorizontalSlider 1 100,35,280,146",
                  "CTransparentHorizontalSlider 2 60,22,410,66",
                  "CSplashScreen 10000 292,6,402,26",
              }));
    for (std::int32_t tag :
         {Parameter::kDamper, Parameter::kRelease, Parameter::kShape, Parameter::kVolume}) {
        const auto* knob = dynamic_cast<KYTGUI::CKnob*>(editor->control(tag));
        ASSERT_NE(knob, nullptr) << tag;
        EXPECT_EQ(knob->valueInset(), 7);
        // Each knob draws its background from the same place in the frame's picture as it sits,
        // with the value kept 7 pixels in from the edge.
        EXPECT_EQ(knob->backgroundOffset(), knob->viewRect().topLeft());
    }
}

TEST_F(OpenEditor, ControlsShowTheCurrentProgramAndEachOpenBuildsAnew) {
    for (std::int32_t tag = 0; tag < OstrelsxEditor::kParameterCount; ++tag)
        EXPECT_EQ(editor->control(tag)->currentValue(), parameter(tag)) << tag;
    // The Damper display shows 100 minus the percentage: 0.1 shows "90", and 0.3 below shows "70".
    EXPECT_EQ(editor->display(Parameter::kDamper)->text(), "90"); // program 0: Damper 0.1

    bass.handleHostRequest(reqEditorClose, 0, 0, nullptr, 0);
    // Closing drops the frame and every control, so tags look up null until the next open.
    EXPECT_EQ(editor->frame(), nullptr);
    EXPECT_EQ(editor->control(Parameter::kDamper), nullptr);
    bass.writeParameter(Parameter::kDamper, 0.3f); // closed: nothing in the editor to follow
    idle();

    ASSERT_EQ(bass.handleHostRequest(reqEditorOpen, 0, 0, nullptr, 0), 1);
    idle();
    // The new controls take the value written while the editor was closed, not the one shown
    // before closing.
    EXPECT_FLOAT_EQ(editor->control(Parameter::kDamper)->currentValue(), 0.3f);
    EXPECT_EQ(editor->display(Parameter::kDamper)->text(), "70");
}

TEST_F(OpenEditor, ControlClickOnAKnobRestoresItsDefault) {
    const struct {
        std::int32_t tag;
        const char* change;
    } knobs[] = {
        {Parameter::kShape, "change 4 0.5000"},
        {Parameter::kVolume, "change 5 0.8000"},
        {Parameter::kDamper, "change 0 0.5000"},
        {Parameter::kRelease, "change 3 0.5000"},
    };
    for (const auto& knob : knobs) {
        // 0.25 is no knob's default, so each Control-click must move the value and report it.
        bass.writeParameter(knob.tag, 0.25f);
        idle();
        host.log.clear();
        click(centreOf(editor->control(knob.tag)->viewRect()), kLeftButton | kControl);
        // One change, inside the click's edit gesture.
        EXPECT_EQ(host.changedIndices(), std::vector<int>{knob.tag});
        EXPECT_NE(std::find(host.log.begin(), host.log.end(), knob.change), host.log.end());
        EXPECT_EQ(host.log.front(), "begin " + std::to_string(knob.tag));
        EXPECT_EQ(host.log.back(), "end " + std::to_string(knob.tag));
    }
    idle();
    // The Volume display after its default 0.8 has been restored by the click above.
    EXPECT_EQ(editor->display(Parameter::kVolume)->text(), "-1.9");
}

TEST_F(OpenEditor, SliderHandlesTravelAcrossTheirViews) {
    const struct {
        std::int32_t tag;
        float value;
        ViewRect handle;
    } cases[] = {
        {Parameter::kPickUp, 0.0f, {100, 35, 153, 146}},
        {Parameter::kPickUp, 0.5f, {163, 35, 216, 146}},
        {Parameter::kPickUp, 1.0f, {227, 35, 280, 146}},
        {Parameter::kPick, 0.0f, {60, 22, 99, 66}},
        {Parameter::kPick, 1.0f, {371, 22, 410, 66}},
    };
    for (const auto& c : cases) {
        bass.writeParameter(c.tag, c.value);
        idle();
        // Once drawn, only the handle picture answers the mouse.
        EXPECT_EQ(editor->control(c.tag)->mouseArea(), c.handle) << c.tag << " at " << c.value;
    }
}

TEST_F(OpenEditor, ThePickupFollowsADragOnItsHandleOnly) {
    bass.writeParameter(Parameter::kPickUp, 0.0f);
    bass.writeParameter(Parameter::kPick, 1.0f); // the plectrum out of the way, at the right
    idle();
    host.log.clear();

    // The press lands in the slider's view but not on the handle at 100 to 153, so no gesture
    // starts.
    click({250, 120}); // inside the slider, beside the handle
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(parameter(Parameter::kPickUp), 0.0f);

    // The handle's centre follows the pointer, one pixel off: 125 stands for 0.
    press({126, 120});
    // The press at 126 already moved the value to (126 - 125) / 127, 0.0079; the move to 189 gives
    // 64 / 127, 0.5039.
    moveTo({189, 120});
    release({189, 120});
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"begin 1", "change 1 0.0079", "change 1 0.5039", "end 1"}));
    EXPECT_FLOAT_EQ(parameter(Parameter::kPickUp), 64.0f / 127.0f);
    idle();
    // 64/127 in single precision lies a hair below 64 pixels of travel.
    EXPECT_EQ(editor->control(Parameter::kPickUp)->mouseArea(), (ViewRect{163, 35, 216, 146}));
}

TEST_F(OpenEditor, OnADoubledScreenThePickupFollowsDevicePixels) {
    bass.handleHostRequest(reqEditorClose, 0, 0, nullptr, 0);
    // The factory is used from the next open; the scale of 2 doubles the editor rectangle to 826
    // by 512.
    editor->useWindowFactory(KYTGUI::offscreenWindowFactory(2));
    ASSERT_EQ(bass.handleHostRequest(reqEditorOpen, 0, 0, nullptr, 0), 1);
    idle();
    EditorRect* rect = nullptr;
    ASSERT_EQ(bass.handleHostRequest(reqEditorRect, 0, 0, &rect, 0), 1);
    EXPECT_EQ(rect->bottom, 512);
    EXPECT_EQ(rect->right, 826);

    // The first program's pickup (0.75) spans x 195 to 248; grabbed in its middle.
    window().mouseDownAt(2 * 221, 2 * 110, kLeftButton);
    // Device pixels are halved into view coordinates: the press at 221 sets 96/127, and the move
    // to 161 sets (161 - 125) / 127, 36/127, whose handle starts at 100 + 36.
    window().mouseMovedAt(2 * 161, 2 * 110, kLeftButton);
    window().mouseUpAt(2 * 161, 2 * 110, kLeftButton);
    EXPECT_FLOAT_EQ(parameter(Parameter::kPickUp), 36.0f / 127.0f);
    idle();
    EXPECT_EQ(editor->control(Parameter::kPickUp)->mouseArea(), (ViewRect{136, 35, 189, 146}));
}

class RandomSwitch : public OpenEditor {
protected:
    void SetUp() override {
        OpenEditor::SetUp();
        // Rolls draw from the queue in order; an empty queue yields 0, so a test only lists the
        // numbers it needs.
        editor->useRandomSource([this] {
            const int r = numbers.empty() ? 0 : numbers.front();
            if (!numbers.empty())
                numbers.pop_front();
            return r;
        });
        // Volume is set away from the rolled values so the tests can see that no roll touches it.
        bass.writeParameter(Parameter::kVolume, 0.7f);
        idle();
        host.log.clear();
    }

    static constexpr double kSwitchTop = 177;
    std::deque<int> numbers;
};

TEST_F(RandomSwitch, TheUpperRowsDoNothing) {
    for (int row = 0; row <= 7; ++row) {
        numbers = {32767, 32767, 32767, 32767, 32767};
        host.log.clear();
        // Rows 0 to 7 of the switch, y 177 to 184, still open and close a gesture but change no
        // parameter.
        click({290, kSwitchTop + row});
        EXPECT_EQ(host.log, (std::vector<std::string>{"begin 10001", "end 10001"})) << row;
    }
}

TEST_F(RandomSwitch, TheLowerRowsRollFiveParametersEachTimeThePointerMoves) {
    for (int row = 8; row <= 14; ++row) {
        numbers = {0, 32767, 16384, 8192, 32767};
        host.log.clear();
        press({290, kSwitchTop + row});
        // A roll writes five parameters in the order Damper, PickUp, Pick, Shape, Release. A
        // number n gives n / 32767, so 16384 shows as 0.5000; Release spans 0.6 to about 0.9333,
        // so 32767 gives 0.9333.
        EXPECT_EQ(host.log, (std::vector<std::string>{"begin 10001", "change 0 0.0000",
                                                      "change 1 1.0000", "change 2 0.5000",
                                                      "change 4 0.2500", "change 3 0.9333"}))
            << row;
        numbers = {1, 2, 3, 4, 5};
        // Any move that stays on rows 8 to 14 rolls again, taking the next five numbers from the
        // queue.
        moveTo({291, kSwitchTop + 14}); // within the lower rows: rolls again
        moveTo({291, kSwitchTop + 2});  // the upper rows: nothing
        release({291, kSwitchTop + 2});
        EXPECT_EQ(host.changedIndices(), (std::vector<int>{0, 1, 2, 4, 3, 0, 1, 2, 4, 3})) << row;
        EXPECT_EQ(host.log.back(), "end 10001");
    }
    idle();
    EXPECT_FLOAT_EQ(parameter(Parameter::kVolume), 0.7f);
    // The second roll gave Pick the third number, 3, so the control holds 3 / 32767 after the
    // idle.
    EXPECT_FLOAT_EQ(editor->control(Parameter::kPick)->currentValue(), 3.0f / 32767.0f);
}

TEST_F(RandomSwitch, EveryRollStaysWithinTheRange) {
    // Numbers outside 0 to 32767 are clamped: -7 and INT_MIN give 0, while 40000 and INT_MAX give
    // 1.
    numbers = {-7, 40000, INT_MAX, INT_MIN, 32767};
    click({290, kSwitchTop + 10});
    EXPECT_EQ(parameter(Parameter::kDamper), 0.0f);
    EXPECT_EQ(parameter(Parameter::kPickUp), 1.0f);
    EXPECT_EQ(parameter(Parameter::kPick), 1.0f);
    EXPECT_EQ(parameter(Parameter::kShape), 0.0f);
    numbers = {0, 0, 0, 0, INT_MIN};
    click({290, kSwitchTop + 10});
    // INT_MIN clamps to the bottom of Release's range, 0.6, not to 0.
    EXPECT_FLOAT_EQ(parameter(Parameter::kRelease), 0.6f);

    // The C library's generator spreads over the whole range too, whatever its RAND_MAX.
    editor->useRandomSource(nullptr);
    // A fixed seed keeps the twenty rolls the same on every run of one C library.
    std::srand(19);
    int belowOne = 0;
    for (int roll = 0; roll < 20; ++roll) {
        click({290, kSwitchTop + 10});
        for (std::int32_t tag :
             {Parameter::kDamper, Parameter::kPickUp, Parameter::kPick, Parameter::kShape}) {
            EXPECT_GE(parameter(tag), 0.0f);
            EXPECT_LE(parameter(tag), 1.0f);
            belowOne += parameter(tag) < 0.99f;
        }
        EXPECT_GE(parameter(Parameter::kRelease), 0.6f);
        EXPECT_LE(parameter(Parameter::kRelease), 0.9334f);
    }
    // Twenty rolls give 80 values, and more than 60 must lie below 0.99, which fails if numbers
    // above 32767 are only clamped to 1.
    EXPECT_GT(belowOne, 60);
    // Volume stays out of every roll, including those from the C library.
    EXPECT_EQ(editor->control(Parameter::kVolume)->currentValue(), 0.7f);
}

TEST_F(OpenEditor, HostAutomationMovesControlsAtTheNextIdle) {
    EffectRecord* record = bass.effectRecord();
    // The entry the host calls for automation, which may run on another thread than the editor's.
    record->parameterWriteEntry(record, Parameter::kDamper, 0.25f);
    record->parameterWriteEntry(record, Parameter::kPick, 0.75f);
    // The write only left a note; the user-interface thread's idle brings the views along.
    EXPECT_NE(editor->control(Parameter::kDamper)->currentValue(), 0.25f);
    idle();
    EXPECT_EQ(editor->control(Parameter::kDamper)->currentValue(), 0.25f);
    // 0.25 shows as 100 - 25.
    EXPECT_EQ(editor->display(Parameter::kDamper)->text(), "75");
    EXPECT_EQ(editor->control(Parameter::kPick)->currentValue(), 0.75f);
    EXPECT_TRUE(host.log.empty()); // the host wrote them: nothing is reported back

    // A program change rewrites every parameter; the idle after it must bring each control to the
    // bass's value.
    bass.handleHostRequest(reqSelectProgram, 0, 3, nullptr, 0);
    idle();
    for (std::int32_t tag = 0; tag < OstrelsxEditor::kParameterCount; ++tag)
        EXPECT_EQ(editor->control(tag)->currentValue(), parameter(tag)) << tag;
}

TEST_F(OpenEditor, WheelMovesTheControlUnderThePointer) {
    // The pointer position is set on the window first, because the vendor request carries only the
    // wheel distance, as a float.
    const auto wheel = [this](ViewPoint where, float distance, ButtonState state = 0) {
        window().setPointerState({where, state});
        return bass.handleHostRequest(reqVendorExtension, VaString::kWheelVendorIndex,
                                      VaString::kWheelVendorValue, nullptr, distance);
    };
    bass.writeParameter(Parameter::kDamper, 0.5f);
    bass.writeParameter(Parameter::kPickUp, 0.5f);
    idle();
    host.log.clear();

    EXPECT_EQ(wheel(centreOf(editor->control(Parameter::kDamper)->viewRect()), 1), 1);
    // One notch moves 0.1; with Shift each notch moves 0.01, so -2 turns 0.6 into 0.58.
    EXPECT_FLOAT_EQ(parameter(Parameter::kDamper), 0.6f);
    EXPECT_EQ(wheel(centreOf(editor->control(Parameter::kDamper)->viewRect()), -2, kShift), 1);
    EXPECT_FLOAT_EQ(parameter(Parameter::kDamper), 0.58f);
    EXPECT_EQ(wheel({190, 90}, -1), 1); // on the pickup
    EXPECT_FLOAT_EQ(parameter(Parameter::kPickUp), 0.4f);
    // With no control under the pointer the request answers 0 and writes nothing to the log.
    EXPECT_EQ(wheel({5, 250}, 1), 0); // nothing there
    EXPECT_EQ(host.log, (std::vector<std::string>{"begin 0", "change 0 0.6000", "end 0", "begin 0",
                                                  "change 0 0.5800", "end 0", "begin 1",
                                                  "change 1 0.4000", "end 1"}));
}

TEST_F(OpenEditor, ArrowKeysMoveTheFocusedControl) {
    bass.writeParameter(Parameter::kShape, 0.5f);
    bass.writeParameter(Parameter::kPickUp, 0.5f);
    idle();
    // An arrow key with no focused control goes unhandled, and the request answers 0.
    EXPECT_FALSE(key(0, VirtualKey::right)); // nothing has the focus yet

    EXPECT_TRUE(key(0, VirtualKey::tab)); // the first knob of the table: Shape
    EXPECT_TRUE(key(0, VirtualKey::right));
    EXPECT_FLOAT_EQ(parameter(Parameter::kShape), 0.6f);
    // Right adds 0.1; Down with Shift takes off 0.01.
    EXPECT_TRUE(key(0, VirtualKey::down, KYTGUI::kKeyShift));
    EXPECT_FLOAT_EQ(parameter(Parameter::kShape), 0.59f);

    // A click on the pickup gives it the focus; with Shift it does not move it.
    click({190, 90}, kLeftButton | kShift);
    EXPECT_EQ(frame().focusView(), editor->control(Parameter::kPickUp));
    EXPECT_TRUE(key(0, VirtualKey::left));
    EXPECT_FLOAT_EQ(parameter(Parameter::kPickUp), 0.4f);
    // A character key means nothing to a slider, so it goes unhandled.
    EXPECT_FALSE(key('x'));
}

TEST_F(OpenEditor, HostSetsTheKnobMode) {
    EXPECT_EQ(bass.handleHostRequest(reqEditorKnobMode, 0, 2, nullptr, 0), 1);
    // Mode 2 is stored on the frame; the drag below shows it works linearly.
    EXPECT_EQ(frame().currentKnobMode(), 2);
    // Linear: upwards raises the value, whatever the angle.
    bass.writeParameter(Parameter::kShape, 0.5f);
    idle();
    const ViewPoint centre = centreOf(editor->control(Parameter::kShape)->viewRect());
    press(centre);
    moveTo({centre.x, centre.y - 40});
    release({centre.x, centre.y - 40});
    // 40 pixels upwards add 0.2, so the knob moves 0.005 per pixel in this mode.
    EXPECT_FLOAT_EQ(parameter(Parameter::kShape), 0.7f);
    // Mode 0 is accepted as well.
    EXPECT_EQ(bass.handleHostRequest(reqEditorKnobMode, 0, 0, nullptr, 0), 1);
}

class DisplayEntry : public OpenEditor {
protected:
    void SetUp() override {
        OpenEditor::SetUp();
        bass.writeParameter(Parameter::kDamper, 0.1f);
        idle();
        // Tab order: the four knobs, then the displays (Shape, Volume, Damper).
        for (int i = 0; i < 7; ++i)
            key(0, VirtualKey::tab);
        damper = editor->display(Parameter::kDamper);
        ASSERT_EQ(frame().focusView(), damper);
        ASSERT_TRUE(damper->isEditing());
        // The log is cleared after focusing, so each test sees only what typing and Return send.
        host.log.clear();
    }

    Ostrelsx::CFxParamDisplay* damper = nullptr;
};

// The bass reads a Damper text the way it shows one, 100 - percent: "20" stores 0.805.
TEST_F(DisplayEntry, TypedValueGoesThroughTheBassParser) {
    type("20");
    EXPECT_TRUE(key(0, VirtualKey::returnKey));
    EXPECT_FALSE(damper->isEditing());
    EXPECT_FLOAT_EQ(parameter(Parameter::kDamper), 0.805f);
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"begin 0", "change 0 0.1000", "change 0 0.8050", "end 0"}));
    idle();
    EXPECT_EQ(damper->text(), "20");
    EXPECT_FLOAT_EQ(editor->control(Parameter::kDamper)->currentValue(), 0.805f);
}

TEST_F(DisplayEntry, TheShownTextAgainAsksNothing) {
    type("90");
    key(0, VirtualKey::returnKey);
    // Text equal to what the display already shows starts no gesture at all.
    EXPECT_TRUE(host.log.empty());
    EXPECT_FLOAT_EQ(parameter(Parameter::kDamper), 0.1f);
}

TEST_F(DisplayEntry, RefusedTextLeavesTheParameter) {
    type("150");
    key(0, VirtualKey::returnKey);
    EXPECT_FLOAT_EQ(parameter(Parameter::kDamper), 0.1f);
    idle();
    // A refused text is dropped; at the next idle the display shows the stored value again.
    EXPECT_EQ(damper->text(), "90");
}

TEST_F(DisplayEntry, ClosingTheEditorKeepsWhatWasTyped) {
    type("20");
    bass.handleHostRequest(reqEditorClose, 0, 0, nullptr, 0);
    // Closing the editor commits text still being typed, without a Return.
    EXPECT_FLOAT_EQ(parameter(Parameter::kDamper), 0.805f);
    idle();
}

// Pixels as drawn and as stored in a picture, colour only.
bool sameColour(const KYTGUI::Test::Pixel& a, const KYTGUI::Test::Pixel& b) {
    // Alpha is left out of the comparison.
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST_F(OpenEditor, AboutPictureCoversTheEditorUntilClicked) {
    // Volume is set first so the test can check the about picture round trip leaves it alone.
    bass.writeParameter(Parameter::kVolume, 0.3f);
    idle();
    const KYTGUI::CBitmap about("bmp00233.bmp");
    const KYTGUI::CBitmap background("bmp00229.bmp");
    ASSERT_EQ(about.width(), 413);
    const ViewPoint samples[] = {{10, 10}, {120, 100}, {190, 220}, {300, 190}, {400, 250}};
    const auto screenShows = [this](const KYTGUI::CBitmap& picture, ViewPoint p) {
        return sameColour(KYTGUI::Test::pixelAt(window().backingImage(), int(p.x), int(p.y)),
                          KYTGUI::Test::pixelAt(picture.image(), int(p.x), int(p.y)));
    };

    // 300,12 lies in the splash view, which spans 292 to 402 and 6 to 26; the click opens the
    // picture as the frame's modal view.
    click({300, 12});
    idle();
    ASSERT_NE(frame().modalView(), nullptr);
    for (const ViewPoint p : samples)
        EXPECT_TRUE(screenShows(about, p)) << p.x << "," << p.y;

    // Any click while the picture is up closes it; the samples at two corners must show the
    // background again.
    click({200, 128});
    idle();
    EXPECT_EQ(frame().modalView(), nullptr);
    EXPECT_TRUE(screenShows(background, {10, 10}));
    EXPECT_TRUE(screenShows(background, {400, 250}));
    EXPECT_FLOAT_EQ(parameter(Parameter::kVolume), 0.3f);
    // The value set before the round trip is still in the bass and on the knob.
    EXPECT_FLOAT_EQ(editor->control(Parameter::kVolume)->currentValue(), 0.3f);
}

} // namespace
} // namespace ostreleditortest
