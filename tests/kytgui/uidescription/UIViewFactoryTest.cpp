// Building views from descriptions: every stock class with its attributes, the creator chain,
// templates, control tags, the controller's hooks, and attributes written back from views.
#include "kytgui/CAnimKnob.h"
#include "kytgui/CAnimationSplashScreen.h"
#include "kytgui/CCheckBox.h"
#include "kytgui/CKickButton.h"
#include "kytgui/COnOffButton.h"
#include "kytgui/COptionMenu.h"
#include "kytgui/CSlider.h"
#include "kytgui/CTextEdit.h"
#include "kytgui/CViewContainer.h"
#include "kytgui/uidescription/UITypedNodes.h"
#include "kytgui/uidescription/UIViewFactory.h"
#include "tests/kytgui/uidescription/UIDescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

namespace KYTGUI::Test {
namespace {

// These sections are put in front of every test body: two bitmaps, a bold 18-point font named big,
// a colour named red and the control tag cutoff with value 16.
constexpr const char* kSections =
    "<bitmaps><bitmap name=\"strip\" path=\"strip1140.png\"/>"
    "<bitmap name=\"handle\" path=\"handle.png\"/></bitmaps>"
    "<fonts><font name=\"big\" font-name=\"Liberation Sans\" size=\"18\" bold=\"true\"/></fonts>"
    "<colors><color name=\"red\" rgb=\"#ff0000\"/></colors>"
    "<control-tags><control-tag name=\"cutoff\" tag=\"16\"/></control-tags>";

// Owns the view a test instantiates.
struct Built {
    // The description is kept next to the view, so tests can compare the view's bitmaps and fonts
    // with the description's own lookups.
    Shared<UIDescription> description;
    Shared<CView> view;

    // Null comes back if the view isn't a container, the index is out of range, or the child has
    // another type. Callers can therefore ASSERT on null.
    template <class V> V* child(std::size_t index) const {
        auto* container = dynamic_cast<CViewContainer*>(view.get());
        if (!container || index >= container->children().size())
            return nullptr;
        return dynamic_cast<V*>(container->children()[index]);
    }
};

// Parsing failures are reported but don't stop the test. A missing template leaves the view null.
Built build(std::string_view body, std::string_view name = "t",
            IController* controller = nullptr) {
    Built b{descriptionOf(documentWith(std::string(kSections) + std::string(body))), {}};
    EXPECT_TRUE(b.description->parseDescription());
    b.view = Shared<CView>::adopt(b.description->instantiateTemplate(name, controller));
    return b;
}

TEST(UIViewFactory, ViewAndContainerAttributes) {
    Built b = build("<template name=\"t\" class=\"CViewContainer\" size=\"300, 200\" "
                    "origin=\"5, 6\" background-color=\"red\" bitmap=\"handle\" "
                    "transparent=\"true\" mouse-enabled=\"no\" autosize=\"bottom left row\" "
                    "tooltip=\"tip\" custom-view-name=\"cv\" sub-controller=\"sc\"/>");
    auto* v = dynamic_cast<CViewContainer*>(b.view.get());
    ASSERT_NE(v, nullptr);
    // The origin 5, 6 plus the size 300 × 200 gives the rect 5, 6 to 305, 206.
    EXPECT_EQ(v->viewRect(), (ViewRect{5, 6, 305, 206}));
    // The mouse area comes out equal to the view's rect.
    EXPECT_EQ(v->mouseArea(), v->viewRect());
    EXPECT_EQ(v->backgroundColor(), (RgbaColor{255, 0, 0, 255}));
    EXPECT_EQ(v->backgroundBitmap(), b.description->lookupBitmap("handle"));
    EXPECT_TRUE(v->isTransparent());
    // Only "true" sets a boolean attribute, so "no" leaves the view with the mouse disabled.
    EXPECT_FALSE(v->isMouseEnabled());
    // Each of the three autosize words adds one flag.
    EXPECT_EQ(v->autosizeFlags(), 0x1u | 0x8u | 0x20u);
    const ViewAttributes& a = v->attributes();
    // The text attributes are stored on the view under four-character codes. The creator's class
    // and the template's name are stored there too.
    EXPECT_EQ(a.text(fourCharacterCode(UIViewTags::kTooltip)), "tip");
    EXPECT_EQ(a.text(fourCharacterCode(UIViewTags::kCustomViewName)), "cv");
    EXPECT_EQ(a.text(fourCharacterCode(UIViewTags::kSubController)), "sc");
    EXPECT_EQ(a.text(fourCharacterCode(UIViewTags::kCreator)), "CViewContainer");
    EXPECT_EQ(a.text(fourCharacterCode(UIViewTags::kTemplateName)), "t");
}

TEST(UIViewFactory, OriginAndSizeInEitherOrder) {
    // The two views give the same attributes in opposite order. Both must end up at 10, 20 to 40,
    // 60.
    Built b = build("<template name=\"t\"><view class=\"CView\" origin=\"10, 20\" size=\"30, 40\"/>"
                    "<view class=\"CView\" size=\"30, 40\" origin=\"10, 20\"/></template>");
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_NE(b.child<CView>(i), nullptr);
        EXPECT_EQ(b.child<CView>(i)->viewRect(), (ViewRect{10, 20, 40, 60}));
    }
}

TEST(UIViewFactory, ControlAttributesAndControlTags) {
    Built b = build(
        "<template name=\"t\">"
        "<view class=\"CControl\" control-tag=\"cutoff\" default-value=\"0.25\" min-value=\"-1\" "
        "max-value=\"2\" wheel-inc-value=\"0.05\" background-offset=\"3, 4\"/>"
        "<view class=\"CControl\" control-tag=\"12\"/>"
        "<view class=\"CControl\" control-tag=\"unknown\"/>"
        "<view class=\"CControl\"/></template>");
    auto* c = b.child<CControl>(0);
    ASSERT_NE(c, nullptr);
    // The name cutoff resolves through the control-tags section to 16.
    EXPECT_EQ(c->tag(), 16);
    EXPECT_EQ(c->listener(), nullptr); // no controller
    EXPECT_FLOAT_EQ(c->defaultValue(), 0.25f);
    EXPECT_FLOAT_EQ(c->minimum(), -1);
    EXPECT_FLOAT_EQ(c->maximum(), 2);
    EXPECT_FLOAT_EQ(c->wheelIncrement(), 0.05f);
    EXPECT_EQ(c->backgroundOffset(), (ViewPoint{3, 4}));
    EXPECT_EQ(b.child<CControl>(1)->tag(), 12);
    // An unknown tag name and a missing control-tag both leave the tag at -1.
    EXPECT_EQ(b.child<CControl>(2)->tag(), -1);
    EXPECT_EQ(b.child<CControl>(3)->tag(), -1);
}

TEST(UIViewFactory, FilmStripsCountWholeFramesOfTheBitmap) {
    Built b = build("<template name=\"t\">"
                    "<view class=\"CAnimKnob\" height-of-one-image=\"38\" sub-pixmaps=\"6\" "
                    "bitmap=\"strip\" size=\"38, 38\"/>"
                    "<view class=\"CKickButton\" bitmap=\"strip\" size=\"2, 38\"/>"
                    "<view class=\"CAnimKnob\" sub-pixmaps=\"30\" height-of-one-image=\"38\"/>"
                    "</template>");
    // The bitmap is 1140 pixels high and each frame is 38, so 1140 / 38 = 30 frames. The count is
    // derived from the bitmap, overriding the 6 written in sub-pixmaps.
    auto* knob = b.child<CAnimKnob>(0);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->frameCount(), 30);
    EXPECT_EQ(knob->frameHeight(), 38);
    auto* kick = b.child<CKickButton>(1);
    ASSERT_NE(kick, nullptr);
    // With no height-of-one-image, the frame height falls back to the view's height of 38, which
    // again gives 30 frames of the 1140-pixel strip.
    EXPECT_EQ(kick->frameHeight(), 38); // the view's height
    EXPECT_EQ(kick->frameCount(), 30);
    EXPECT_EQ(b.child<CAnimKnob>(2)->frameCount(), 30); // no bitmap: as written
}

TEST(UIViewFactory, KnobAttributes) {
    Built b = build(
        "<template name=\"t\"><view class=\"CKnob\" angle-start=\"135\" angle-range=\"270\" "
        "value-inset=\"3\" corona-inset=\"2\" zoom-factor=\"1.5\" handle-line-width=\"2\" "
        "corona-color=\"red\" handle-shadow-color=\"#00ff00\" handle-color=\"~ BlueCColor\" "
        "handle-bitmap=\"handle\" circle-drawing=\"true\" corona-drawing=\"true\" "
        "corona-from-center=\"false\" corona-inverted=\"true\" corona-dash-dot=\"true\" "
        "corona-outline=\"true\"/></template>");
    auto* k = b.child<CKnob>(0);
    ASSERT_NE(k, nullptr);
    // Angles are written in degrees and stored in radians: 135° = 0.75π and 270° = 1.5π.
    EXPECT_DOUBLE_EQ(k->startAngle(), 0.75 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(k->rangeAngle(), 1.5 * std::numbers::pi);
    EXPECT_EQ(k->valueInset(), 3);
    EXPECT_EQ(k->coronaInset(), 2);
    EXPECT_EQ(k->zoomFactor(), 1.5);
    EXPECT_EQ(k->handleLineWidth(), 2);
    EXPECT_EQ(k->coronaColor(), (RgbaColor{255, 0, 0, 255}));
    EXPECT_EQ(k->handleShadowColor(), (RgbaColor{0, 255, 0, 255}));
    // A colour may be named by a built-in name as well as by hex or by a colour from the document.
    EXPECT_EQ(k->handleColor(), (RgbaColor{0, 0, 255, 255}));
    EXPECT_EQ(k->handleBitmap(), b.description->lookupBitmap("handle"));
    // Each corona or circle attribute set to true adds its flag. corona-from-center is false, so
    // it adds none.
    EXPECT_EQ(k->drawStyle(), kKnobCircle | kKnobCorona | kKnobCoronaInverted |
                                  kKnobCoronaDashDot | kKnobCoronaOutline);
}

TEST(UIViewFactory, SliderStylesAreMappedByName) {
    Built b = build(
        "<template name=\"t\">"
        "<view class=\"CSlider\" size=\"20, 100\" orientation=\"vertical\" "
        "reverse-orientation=\"true\" draw-frame=\"true\" draw-back=\"false\" draw-value=\"true\" "
        "draw-value-from-center=\"true\" draw-value-inverted=\"false\" transparent-handle=\"true\" "
        "free-click=\"true\" handle-bitmap=\"handle\" handle-offset=\"1, 2\" bitmap-offset=\"3, 4\" "
        "zoom-factor=\"5\" draw-frame-color=\"red\" draw-back-color=\"#0000ff\" "
        "draw-value-color=\"#00ff0080\"/>"
        "<view class=\"CSlider\" orientation=\"horizontal\" reverse-orientation=\"true\" "
        "draw-back=\"true\"/>"
        "<view class=\"CSlider\" orientation=\"vertical\"/></template>");
    auto* s = b.child<CSlider>(0);
    ASSERT_NE(s, nullptr);
    // Orientation and reverse-orientation together choose the minimum side. Vertical and reversed
    // gives top, horizontal and reversed gives right, and vertical alone gives bottom.
    EXPECT_EQ(s->style(), kSliderVertical | kSliderMinimumTop);
    // Only draw attributes set to true contribute flags, so back and inverted are absent.
    EXPECT_EQ(s->drawStyle(), kSliderDrawFrame | kSliderDrawValue | kSliderDrawValueFromCenter);
    EXPECT_TRUE(s->transparentHandle());
    EXPECT_TRUE(s->freeClick());
    EXPECT_EQ(s->handleBitmap(), b.description->lookupBitmap("handle"));
    EXPECT_EQ(s->handleOffset(), (ViewPoint{1, 2}));
    // The attribute bitmap-offset sets the control's background offset.
    EXPECT_EQ(s->backgroundOffset(), (ViewPoint{3, 4}));
    EXPECT_EQ(s->zoomFactor(), 5);
    EXPECT_EQ(s->frameColor(), (RgbaColor{255, 0, 0, 255}));
    EXPECT_EQ(s->backColor(), (RgbaColor{0, 0, 255, 255}));
    EXPECT_EQ(s->valueColor(), (RgbaColor{0, 255, 0, 128}));
    EXPECT_EQ(b.child<CSlider>(1)->style(), kSliderHorizontal | kSliderMinimumRight);
    EXPECT_EQ(b.child<CSlider>(1)->drawStyle(), kSliderDrawBack);
    EXPECT_EQ(b.child<CSlider>(2)->style(), kSliderVertical | kSliderMinimumBottom);
    std::vector<std::string> values;
    // The slider's creator lists the orientation words it accepts.
    EXPECT_TRUE(UIViewFactory::creator("CSlider")->possibleValues("orientation", values));
    EXPECT_EQ(values, (std::vector<std::string>{"horizontal", "vertical"}));
}

TEST(UIViewFactory, TextViewsCheckBoxAndMenuAttributes) {
    Built b = build(
        "<template name=\"t\">"
        "<view class=\"CTextLabel\" title=\"Hello\" truncate-mode=\"tail\" font=\"big\" "
        "font-color=\"red\" back-color=\"#000000\" frame-color=\"#00ff00\" shadow-color=\"#0000ff\" "
        "text-inset=\"2, 3\" font-antialias=\"false\" text-alignment=\"right\" "
        "round-rect-radius=\"4\" style-no-frame=\"true\" style-round-rect=\"true\" "
        "style-3D-in=\"true\" style-shadow-text=\"false\"/>"
        "<view class=\"CTextEdit\" immediate-text-change=\"true\" title=\"edit\" "
        "style-no-draw=\"true\" text-alignment=\"middle\"/>"
        "<view class=\"COptionMenu\" menu-popup-style=\"true\" menu-check-style=\"true\" "
        "style-3D-out=\"true\" style-no-text=\"true\"/>"
        "<view class=\"CCheckBox\" title=\"Box\" font=\"big\" font-color=\"red\" "
        "boxframe-color=\"#010203\" boxfill-color=\"#040506\" checkmark-color=\"#070809\" "
        "draw-crossbox=\"true\"/>"
        "<view class=\"CCheckBox\"/><view class=\"COnOffButton\"/>"
        "<view class=\"CAnimationSplashScreen\" splash-bitmap=\"handle\" splash-origin=\"7, 8\" "
        "splash-size=\"70, 80\" animation-index=\"2\" animation-time=\"80\"/></template>");
    auto* label = b.child<CTextLabel>(0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(label->truncation(), TextTruncation::tail);
    EXPECT_EQ(label->font(), b.description->lookupFont("big"));
    EXPECT_EQ(label->fontColor(), (RgbaColor{255, 0, 0, 255}));
    EXPECT_EQ(label->backColor(), (RgbaColor{0, 0, 0, 255}));
    EXPECT_EQ(label->frameColor(), (RgbaColor{0, 255, 0, 255}));
    EXPECT_EQ(label->shadowColor(), (RgbaColor{0, 0, 255, 255}));
    EXPECT_EQ(label->textInset(), (ViewPoint{2, 3}));
    EXPECT_FALSE(label->antialias());
    EXPECT_EQ(label->horizontalAlignment(), TextAlign::right);
    EXPECT_EQ(label->roundRectRadius(), 4);
    // Each style attribute set to true adds its flag. style-shadow-text is false, so it adds none.
    EXPECT_EQ(label->style(), kParamNoFrame | kParamRoundRect | kParam3DIn);

    auto* edit = b.child<CTextEdit>(1);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->immediateTextChange());
    EXPECT_EQ(edit->text(), "edit");
    EXPECT_EQ(edit->style() & kParamNoDraw, kParamNoDraw);
    // A text-alignment of "middle" maps to centred text.
    EXPECT_EQ(edit->horizontalAlignment(), TextAlign::center);
    EXPECT_EQ(edit->tag(), -1);

    auto* menu = b.child<COptionMenu>(2);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->style(),
              kOptionMenuPopupStyle | kOptionMenuCheckStyle | kParam3DOut | kParamNoText);

    auto* box = b.child<CCheckBox>(3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "Box");
    EXPECT_EQ(box->font(), b.description->lookupFont("big"));
    EXPECT_EQ(box->fontColor(), (RgbaColor{255, 0, 0, 255}));
    EXPECT_EQ(box->boxFrameColor(), (RgbaColor{1, 2, 3, 255}));
    EXPECT_EQ(box->boxFillColor(), (RgbaColor{4, 5, 6, 255}));
    EXPECT_EQ(box->checkMarkColor(), (RgbaColor{7, 8, 9, 255}));
    // draw-crossbox set to true gives the cross style.
    EXPECT_EQ(box->style(), kCheckBoxCross);
    auto* plainBox = b.child<CCheckBox>(4);
    ASSERT_NE(plainBox, nullptr);
    // A check box with no attributes keeps the default title "Title" and the rect 0, 0 to 100, 20.
    EXPECT_EQ(plainBox->title(), "Title");
    EXPECT_EQ(plainBox->viewRect(), (ViewRect{0, 0, 100, 20}));
    auto* button = b.child<COnOffButton>(5);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->style(), 0);

    auto* splash = b.child<CAnimationSplashScreen>(6);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->splashBitmap(), b.description->lookupBitmap("handle"));
    // The splash origin 7, 8 plus the size 70 × 80 gives the rect 7, 8 to 77, 88.
    EXPECT_EQ(splash->splashRect(), (ViewRect{7, 8, 77, 88}));
    EXPECT_EQ(splash->animationIndex(), 2);
    EXPECT_EQ(splash->animationTime(), 80u);
}

TEST(UIViewFactory, UnknownClassesBecomeEmptyContainers) {
    // An unknown class still takes the view attributes and keeps its children, built as a plain
    // container.
    Built b = build("<template name=\"t\"><view class=\"CNoSuchView\" origin=\"1, 2\" "
                    "size=\"3, 4\" background-color=\"red\"><view class=\"CView\"/></view>"
                    "</template>");
    auto* substitute = b.child<CViewContainer>(0);
    ASSERT_NE(substitute, nullptr);
    EXPECT_EQ(substitute->viewRect(), (ViewRect{1, 2, 4, 6}));
    EXPECT_EQ(substitute->backgroundColor(), (RgbaColor{255, 0, 0, 255}));
    EXPECT_EQ(substitute->children().size(), 1u);
    // A template name that doesn't exist gives null instead of a view.
    EXPECT_EQ(b.description->instantiateTemplate("missing", nullptr), nullptr);
}

TEST(UIViewFactory, TemplatesInsideTemplatesTakeTheOuterAttributes) {
    // The outer view names template inner. Size, class and children come from inner. The outer
    // origin and background colour are applied on top, replacing inner's red.
    Built b = build("<template name=\"inner\" class=\"CViewContainer\" size=\"50, 60\" "
                    "background-color=\"red\"><view class=\"CKnob\"/></template>"
                    "<template name=\"t\"><view template=\"inner\" origin=\"5, 5\" "
                    "background-color=\"#00ff00\"/></template>"
                    "<template name=\"loop\"><view template=\"loop\"/></template>");
    auto* inner = b.child<CViewContainer>(0);
    ASSERT_NE(inner, nullptr);
    // The outer origin 5, 5 plus inner's size 50 × 60 gives the rect 5, 5 to 55, 65.
    EXPECT_EQ(inner->viewRect(), (ViewRect{5, 5, 55, 65}));
    EXPECT_EQ(inner->backgroundColor(), (RgbaColor{0, 255, 0, 255}));
    ASSERT_EQ(inner->children().size(), 1u);
    EXPECT_NE(dynamic_cast<CKnob*>(inner->children()[0]), nullptr);
    // The stored template name is the inner one, not t.
    EXPECT_EQ(inner->attributes().text(fourCharacterCode(UIViewTags::kTemplateName)), "inner");

    // A template that contains itself ends where it repeats.
    Shared<CView> loop =
        Shared<CView>::adopt(b.description->instantiateTemplate("loop", nullptr));
    auto* outer = dynamic_cast<CViewContainer*>(loop.get());
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(outer->children().empty());
}

TEST(UIViewFactory, AttributeChildrenAreStoredByCodeOrNumber) {
    // A four-letter id becomes its character code and a decimal id becomes its number. Id 0 is not
    // stored, and neither is an attribute without a value.
    Built b = build("<template name=\"t\" class=\"CView\">"
                    "<attribute id=\"abcd\" value=\"four\"/><attribute id=\"42\" value=\"num\"/>"
                    "<attribute id=\"0\" value=\"ignored\"/><attribute id=\"7\"/></template>");
    const ViewAttributes& a = b.view->attributes();
    // 1633837924 is the code for the letters abcd, 0x61626364.
    EXPECT_EQ(a.text(1633837924u), "four");
    EXPECT_EQ(a.text(42), "num");
    EXPECT_FALSE(a.has(0));
    EXPECT_FALSE(a.has(7));
}

// Records what the description asks and answers with custom views and a sub-controller.
class RecordingController : public IController {
public:
    // The log is held by reference, so it must outlive this controller and every sub-controller it
    // makes, because their destructors write to it.
    explicit RecordingController(std::vector<std::string>& log, std::string name = "main")
        : log_(log), name_(std::move(name)) {}
    ~RecordingController() override { log_.push_back(name_ + " deleted"); }

    void controlValueChanged(CControl*) override {}
    // Only the name by-controller is given a tag here, 77. Every other name keeps the tag from the
    // document.
    std::int32_t tagForName(std::string_view name, std::int32_t registered) const override {
        return name == "by-controller" ? 77 : registered;
    }
    // The request is logged, and this controller becomes the listener of the control.
    CControlListener* listenerForName(std::string_view name) override {
        log_.push_back(name_ + " listener " + std::string(name));
        return this;
    }
    // Only the name custom gives a view, a slider with an empty rect. For any other name, null
    // makes the factory build the class it was given.
    CView* createCustomView(std::string_view name, const UIAttributes&,
                            const UIDescription*) override {
        if (name != "custom")
            return nullptr;
        return new CSlider({});
    }
    // The class is logged for each review. The template root has no class attribute, so it logs
    // "?".
    CView* reviewCreatedView(CView* view, const UIAttributes& attributes,
                             const UIDescription*) override {
        const std::string* cls = attributes.get("class");
        log_.push_back(name_ + " review " + (cls ? *cls : "?"));
        return view;
    }
    // Only the name sub gives a new controller. Any other name gives null, and no sub-controller
    // is recorded.
    IController* makeSubController(std::string_view name, const UIDescription*) override {
        return name == "sub" ? new RecordingController(log_, "sub") : nullptr;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// The log shows the order of calls. For each view, the listener is asked before the review.
// Children are reviewed before their container. A sub-controller handles its container's children
// and the container itself. The template root is reviewed last.
TEST(UIViewFactory, ControllerMakesCustomViewsSubControllersAndReviewsEveryView) {
    std::vector<std::string> log;
    RecordingController controller(log);
    Built b = build("<template name=\"t\">"
                    "<view class=\"CSlider\" custom-view-name=\"custom\" orientation=\"vertical\" "
                    "control-tag=\"cutoff\"/>"
                    "<view class=\"CViewContainer\" sub-controller=\"sub\">"
                    "<view class=\"CKnob\" control-tag=\"by-controller\"/></view>"
                    "<view class=\"CViewContainer\" sub-controller=\"none\"/></template>",
                    "t", &controller);
    auto* custom = b.child<CSlider>(0);
    ASSERT_NE(custom, nullptr);
    // The custom view was created by the controller, yet the slider creator still applied
    // orientation vertical to it.
    EXPECT_FALSE(custom->isHorizontal()); // the class's chain ran on the custom view
    EXPECT_EQ(custom->tag(), 16);
    EXPECT_EQ(custom->listener(), &controller);

    auto* group = b.child<CViewContainer>(1);
    ASSERT_NE(group, nullptr);
    // The sub-controller pointer is stored as raw bytes in a view attribute and copied back out
    // with memcpy.
    auto stored = group->attributes().get(fourCharacterCode(UIViewTags::kSubControllerObject));
    ASSERT_TRUE(stored && stored->size() == sizeof(IController*));
    IController* sub = nullptr;
    std::memcpy(&sub, stored->data(), sizeof sub);
    auto* knob = dynamic_cast<CKnob*>(group->children()[0]);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->tag(), 77);
    EXPECT_EQ(knob->listener(), sub);
    // The name none got no sub-controller, so nothing is stored for that container.
    EXPECT_FALSE(b.child<CViewContainer>(2)->attributes().has(
        fourCharacterCode(UIViewTags::kSubControllerObject)));
    EXPECT_EQ(b.description->controller(), nullptr); // restored after instantiation

    EXPECT_EQ(log, (std::vector<std::string>{"main listener cutoff", "main review CSlider",
                                             "sub listener by-controller", "sub review CKnob",
                                             "sub review CViewContainer",
                                             "main review CViewContainer", "main review ?"}));
    // The test frees the sub-controller itself. Its destructor appends "sub deleted" only after
    // the log has been checked.
    delete sub;
}

// Every attribute of every view of the synthesizer's editor reads back from the view as the
// document wrote it, so a description rebuilt from views round-trips.
void expectAttributesReadBack(const UINode& node, const CView& view, UIDescription& d,
                              std::vector<std::string>& mismatches) {
    // The creator's class name recorded on the view picks the first creator to ask. If it is
    // absent, no creator is asked and the value reads back as "(none)".
    auto className = view.attributes().text(fourCharacterCode(UIViewTags::kCreator));
    for (const auto& [name, value] : node.attributes().values()) {
        // Frames follow the bitmap, and the editor's artwork is not among the test's resources.
        if (name == "class" || name == "name" ||
            (name == "sub-pixmaps" && view.backgroundBitmap() &&
             view.backgroundBitmap()->isEmpty()))
            continue;
        // "(none)" stays if no creator in the chain knows the attribute.
        std::string readBack = "(none)";
        // The chain is walked from the view's own creator through each base class. The first
        // creator that knows the attribute reads it back. The walk ends when a base name has no
        // creator.
        for (const IViewCreator* c = className ? UIViewFactory::creator(*className) : nullptr; c;
             c = UIViewFactory::creator(c->baseClassName()))
            if (c->attributeType(name) != IViewCreator::AttributeType::unknown) {
                c->attributeValue(view, name, readBack, d);
                break;
            }
        // Each mismatch is recorded as the class, the attribute, the written value and the
        // read-back value, for example "CKnob angle-start: 135 -> 134.9".
        if (readBack != value)
            mismatches.push_back(std::string(className.value_or("?")) + " " + name + ": " +
                                 value + " -> " + readBack);
    }
    // Only view nodes are matched to children, by position, so other child nodes such as attribute
    // elements don't shift the index. The bounds check stops at the container's child count.
    auto* container = dynamic_cast<const CViewContainer*>(&view);
    std::size_t index = 0;
    for (const Shared<UINode>& child : node.children())
        if (child->name() == "view" && container && index < container->children().size())
            expectAttributesReadBack(*child, *container->children()[index++], d, mismatches);
}

TEST(UIViewFactory, SynthesizerEditorAttributesReadBackFromItsViews) {
    auto d = Shared<UIDescription>::adopt(new UIDescription(ResourceRef("tarsk.uidesc")));
    ASSERT_TRUE(d->parseDescription());
    // The editor is built without a controller, so the views come only from the factory's stock
    // creators.
    auto view = Shared<CView>::adopt(d->instantiateTemplate("view", nullptr));
    ASSERT_NE(view.get(), nullptr);
    std::vector<std::string> mismatches;
    ASSERT_NE(d->findTemplate("view"), nullptr);
    expectAttributesReadBack(*d->findTemplate("view"), *view, *d, mismatches);
    EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
}

} // namespace
} // namespace KYTGUI::Test
