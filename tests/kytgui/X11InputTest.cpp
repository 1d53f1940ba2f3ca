// Translating X input into the toolkit's terms, without a display.
// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "kytgui/platform/x11/X11Input.h"
#include "kytgui/platform/x11/X11Keys.h"
#include "kytgui/platform/x11/XftScale.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace KYTGUI::Test {
namespace {

// Each keysym is checked for both the toolkit key and the character it types, where 0 means it
// types none. XK_9 maps to mainRowNine while XK_8 gets no key, and Shift+Tab's XK_ISO_Left_Tab
// still counts as tab.
TEST(X11Keys, KeysymsMapToToolkitKeysAndCharacters) {
    const struct {
        KeySym sym;
        VirtualKey key;
        std::int32_t character;
    } cases[] = {
        {XK_BackSpace, VirtualKey::back, 0},
        {XK_ISO_Left_Tab, VirtualKey::tab, 0},
        {XK_Return, VirtualKey::returnKey, 0},
        {XK_KP_Enter, VirtualKey::returnKey, 0},
        {XK_space, VirtualKey::space, ' '},
        {XK_Left, VirtualKey::left, 0},
        {XK_KP_Up, VirtualKey::up, 0},
        {XK_Next, VirtualKey::pageDown, 0},
        {XK_Delete, VirtualKey::deleteKey, 0},
        {XK_KP_0, VirtualKey::numpad0, '0'},
        {XK_KP_7, numpadKey(7), '7'},
        {XK_KP_Subtract, VirtualKey::subtract, '-'},
        {XK_F1, VirtualKey::f1, 0},
        {XK_F12, functionKey(12), 0},
        {XK_Control_R, VirtualKey::control, 0},
        {XK_9, VirtualKey::mainRowNine, '9'},
        {XK_8, VirtualKey::none, '8'},
        {XK_a, VirtualKey::none, 'a'},
        {XK_udiaeresis, VirtualKey::none, 0xFC},
        {0x010020AC, VirtualKey::none, 0x20AC},
        {XK_Super_L, VirtualKey::none, 0},
    };
    // Keysyms of the form 0x01000000 plus a code point, as X11 defines for Unicode, yield that
    // code point as the character: 0x010020AC gives 0x20AC.
    for (const auto& c : cases) {
        EXPECT_EQ(virtualKeyFor(c.sym), c.key) << std::hex << c.sym;
        EXPECT_EQ(characterFor(c.sym), c.character) << std::hex << c.sym;
    }
    // functionKey and numpadKey compute keys from their number. These checks fix the numbering:
    // F12 is 51 and numpad 9 is 33.
    EXPECT_EQ(static_cast<int>(functionKey(12)), 51);
    EXPECT_EQ(static_cast<int>(numpadKey(9)), 33);
    // Shift and Control masks map to the toolkit modifiers one for one and combine with bitwise
    // or.
    EXPECT_EQ(keyModifiersFor(ShiftMask | ControlMask), kKeyShift | kKeyControl);
}

// X buttons 4 to 7 are wheel steps rather than buttons: 4 gives +1 and 5 gives -1, horizontal 7
// also gives +1, and a real button such as 1 gives 0. Button 8 becomes the fourth button.
TEST(X11Input, ButtonsAndModifiersBecomeButtonState) {
    EXPECT_EQ(buttonStateFor(Button1Mask | ShiftMask), kLeftButton | kShift);
    EXPECT_EQ(buttonStateFor(Button3Mask | ControlMask | Mod1Mask), kRightButton | kControl | kAlt);
    EXPECT_EQ(buttonBitFor(Button2), kMiddleButton);
    EXPECT_EQ(buttonBitFor(8), kFourthButton);
    EXPECT_EQ(buttonBitFor(Button4), 0u) << "wheel buttons are no buttons";
    EXPECT_EQ(wheelDistanceFor(Button4), 1);
    EXPECT_EQ(wheelDistanceFor(Button5), -1);
    EXPECT_EQ(wheelDistanceFor(7), 1) << "horizontal counts like vertical";
    EXPECT_EQ(wheelDistanceFor(Button1), 0);
}

TEST(X11Input, DoubleClicksComeFromServerTimestamps) {
    const struct {
        unsigned button;
        Time time;
        int x;
        bool isDouble;
    } presses[] = {
        {1, 1000, 10, false},       {1, 1400, 12, true}, // within 500 ms and 4 px
        {1, 1500, 12, false},                            // a third press starts over
        {1, 2100, 12, false},                            // too late
        {1, 2200, 20, false},                            // too far
        {3, 2300, 20, false},                            // another button
        {1, 2400, 20, false},                            // previous press was button 3
        {1, 0xFFFFFF00, 20, false}, {1, 0x50, 20, true}, // across the 32-bit wrap
    };
    // Each press is compared with the one before it. 1000 → 1400 at x 10 → 12 is 400 ms and 2
    // pixels, so it counts as a double click. Server time is 32-bit, so 0xFFFFFF00 → 0x50 is 256 +
    // 80 = 336 ms and still counts as double.
    DoubleClickDetector detector;
    for (const auto& p : presses)
        EXPECT_EQ(detector.press(p.button, p.time, p.x, 5), p.isDouble) << p.time;
}

// The factor is Xft.dpi divided by 96, so 192 gives 2 and 144 gives 1.5. The result is held
// between 1 (72 gives 1, not 0.75) and 4 (2000 gives 4). A null or empty text, a non-numeric value
// or a key that does not begin exactly "Xft.dpi" all give 1.
TEST(XftScale, ReadFromTheResourceText) {
    const struct {
        const char* resources;
        double scale;
    } cases[] = {
        {nullptr, 1},
        {"", 1},
        {"Xft.antialias:\t1\nXft.dpi:\t192\n", 2},
        {"Xft.dpi: 144", 1.5},
        {"Xft.dpi:\t72\n", 1},
        {"Xft.dpi:\t2000\n", 4},
        {"Xft.dpi:\tlarge\n", 1},
        {"XXft.dpi:\t192\n", 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(scaleFactorFromResources(c.resources), c.scale)
            << (c.resources ? c.resources : "null");
}

} // namespace
} // namespace KYTGUI::Test
