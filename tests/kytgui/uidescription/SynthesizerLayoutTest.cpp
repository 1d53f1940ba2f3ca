// The synthesizer's editor as its description builds it, with its own artwork: the window's
// size, the channel LEDs in order, the program menu over the program display, and frames that
// follow the bitmaps.
#include "kytgui/CFrame.h"
#include "kytgui/CKickButton.h"
#include "kytgui/COnOffButton.h"
#include "kytgui/COptionMenu.h"
#include "kytgui/COptionMenuPopup.h"
#include "kytgui/platform/PlatformWindowFactory.h"
#include "kytgui/uidescription/UIDescription.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace KYTGUI::Test {
namespace {

// Answers the description as the synthesizer's editor does, letting the factory build every
// view, and keeps what was built by control tag and by custom view name.
class LayoutController : public IController {
public:
    // Value changes are ignored because these tests only look at the views that were built and at
    // what the frame draws.
    void controlValueChanged(CControl*) override {}
    // The factory calls this once for each view it builds, so customViews keeps the order in which
    // views are reviewed. A later control with the same tag replaces an earlier one in controls.
    // Controls with a negative tag, such as untagged ones, are never stored. The view is returned
    // unchanged, so the factory keeps what it built.
    CView* reviewCreatedView(CView* view, const UIAttributes& attributes,
                             const UIDescription*) override {
        if (const std::string* name = attributes.get("custom-view-name"))
            customViews.push_back({*name, view});
        if (auto* control = dynamic_cast<CControl*>(view); control && control->tag() >= 0)
            controls[control->tag()] = control;
        return view;
    }

    struct CustomView {
        std::string name;
        CView* view;
    };
    // The order is the review order. The first test relies on it: sixteen LEDs first, then the
    // four digit displays.
    std::vector<CustomView> customViews;
    // Looking up a tag that was never stored with operator[] inserts a null entry. The tests rely
    // on this and assert on null rather than on a thrown exception.
    std::map<std::int32_t, CControl*> controls;
};

class SynthesizerLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The description must be parsed before any template can be instantiated. The ASSERT stops
        // SetUp before it instantiates a template from a description that failed to parse.
        ASSERT_TRUE(description->parseDescription());
        editor = description->instantiateTemplate("view", &controller);
        ASSERT_NE(editor, nullptr);
        // The frame gets the editor's own rect. Since the editor sits at 0, 0, coordinates inside
        // the editor and in the window share an origin.
        frame = new CFrame(editor->viewRect(), nullptr, nullptr, createPlatformWindow);
        frame->addChild(editor);
    }
    void TearDown() override { frame->closeFrame(); }

    // Where a view lies in the window.
    static ViewRect windowRect(const CView& view) {
        // The rect starts in the parent's coordinates. Each ancestor's top-left corner is added in
        // turn. For example, a view at 10, 10 inside a container at 19, 286 lands at 29, 296 in
        // the window.
        ViewRect rect = view.viewRect();
        for (const CView* parent = view.parentView(); parent; parent = parent->parentView())
            rect = rect.offsetBy(parent->viewRect().topLeft());
        return rect;
    }
    // Only the names are copied, in review order, so the whole sequence can be compared with one
    // ASSERT_EQ.
    std::vector<std::string> customNames() const {
        std::vector<std::string> names;
        for (const auto& custom : controller.customViews)
            names.push_back(custom.name);
        return names;
    }

    // The editor comes from the synthesizer's own description, read from the module's resources by
    // name. Every test therefore builds the real editor.
    Shared<UIDescription> description =
        Shared<UIDescription>::adopt(new UIDescription(ResourceRef("tarsk.uidesc")));
    LayoutController controller;
    CView* editor = nullptr; // owned by the frame
    CFrame* frame = nullptr;
};

TEST_F(SynthesizerLayout, WindowHoldsSixteenChannelLedsInOrderThenTheDigitDisplays) {
    EXPECT_EQ(editor->viewRect(), (ViewRect{0, 0, 765, 338}));
    // The expected names follow review order: sixteen LED views first, then the four digit
    // displays.
    std::vector<std::string> expected(16, "led");
    expected.insert(expected.end(), {"digit2", "digit2", "digit3", "digit2"});
    ASSERT_EQ(customNames(), expected);
    for (int channel = 1; channel <= 16; ++channel) {
        const CView& led = *controller.customViews[channel - 1].view;
        // Eight LEDs fit in a row, 12 pixels apart. Channels 1 to 8 lie 10 pixels down and 9 to 16
        // lie 24 pixels down. Channel 1 gives left 29 and top 296. Channel 9 wraps back to left 29
        // with top 310. Channel 16 gives left 29 + 84 = 113 with top 310.
        const double left = 19 + 10 + 12 * ((channel - 1) % 8);
        const double top = 286 + (channel <= 8 ? 10 : 24);
        EXPECT_EQ(windowRect(led), (ViewRect{left, top, left + 11, top + 11})) << channel;
        EXPECT_TRUE(led.isClass("COnOffButton")) << channel;
        // A height of 22, twice the LED's 11 pixels, shows that the real artwork was loaded rather
        // than an empty bitmap.
        EXPECT_EQ(led.backgroundBitmap()->height(), 22) << channel;
    }
    // The four digit displays must be the controls registered under these tags, in this order. Tag
    // 43 is the program display used in the next test.
    const std::int32_t digitTags[] = {38, 42, 43, 46};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(controller.controls[digitTags[i]], controller.customViews[16 + i].view)
            << digitTags[i];
}

TEST_F(SynthesizerLayout, ClickOnTheProgramDisplayOpensTheInvisibleMenuAboveIt) {
    // If tag 2001 is missing or is not a COptionMenu, menu comes out null. A missing display tag
    // gives null the same way. The ASSERT below catches all of these cases.
    auto* menu = dynamic_cast<COptionMenu*>(controller.controls[2001]);
    CControl* display = controller.controls[43];
    ASSERT_TRUE(menu && display);
    // With one entry, the menu has something to draw and something to open when clicked.
    menu->addEntry("Program");
    // Idling the frame paints the pending invalidations into the window's backing image.
    frame->idleFrame();
    cairo_surface_t* image = frame->platformWindow()->backingImage();
    // The surface is flushed first, so drawing still pending in cairo reaches the bytes. Then all
    // stride × height bytes are copied, including row padding.
    const auto pixels = [image] {
        cairo_surface_flush(image);
        const auto* data = cairo_image_surface_get_data(image);
        return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(image) *
                                                           cairo_image_surface_get_height(image));
    };
    const std::vector<unsigned char> withMenu = pixels();
    // The image with the menu hidden must match, byte for byte, the image with it shown. The menu
    // is made visible again afterwards so that it can take the click.
    menu->setVisible(false);
    frame->idleFrame();
    EXPECT_TRUE(pixels() == withMenu) << "the menu draws nothing";
    menu->setVisible(true);

    const ViewRect shown = windowRect(*display);
    // The click goes to the centre of the program display, in window coordinates.
    const ViewPoint middle{(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2};
    // The menu has to cover that point. Otherwise the click would reach the display instead of the
    // menu.
    EXPECT_TRUE(windowRect(*menu).contains(middle));
    // A full press and release is sent. The test then requires the menu to have put its popup up
    // as the frame's modal view.
    frame->onMouseDown(middle, kLeftButton);
    frame->onMouseUp(middle, kLeftButton);
    EXPECT_NE(dynamic_cast<COptionMenuPopup*>(frame->modalView()), nullptr);
}

// Push buttons' bitmap holds two frames of 15 although their node says "sub-pixmaps" 0.
TEST_F(SynthesizerLayout, ButtonsAndKnobsTakeTheirFramesFromTheirBitmaps) {
    // Each case gives the frame height and frame count the control must report once its bitmap is
    // loaded. For example, tune expects 30 frames of 38 pixels, and oscillator 1's range expects 6
    // frames of 52 pixels.
    const struct {
        std::int32_t tag;
        double frameHeight;
        std::int32_t frames;
    } cases[] = {{39, 15, 2},   {40, 15, 2},   {41, 15, 2}, // copy, paste, compare
                 {1000, 14, 2}, {1005, 14, 2},              // channel up, program down
                 {0, 38, 30},   {3, 52, 6}};                // tune, range of oscillator 1
    for (const auto& c : cases) {
        // A missing tag or a control without a film strip gives null here, and the case fails with
        // its tag printed.
        auto* strip = dynamic_cast<IMultiBitmapControl*>(controller.controls[c.tag]);
        ASSERT_NE(strip, nullptr) << c.tag;
        EXPECT_EQ(strip->frameHeight(), c.frameHeight) << c.tag;
        EXPECT_EQ(strip->frameCount(), c.frames) << c.tag;
    }
}

} // namespace
} // namespace KYTGUI::Test
