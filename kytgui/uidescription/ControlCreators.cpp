// Creators of the on/off and kick buttons, the knobs, the slider and the splash screen.
#include "kytgui/CAnimKnob.h"
#include "kytgui/CAnimationSplashScreen.h"
#include "kytgui/CKickButton.h"
#include "kytgui/CKnob.h"
#include "kytgui/COnOffButton.h"
#include "kytgui/CSlider.h"
#include "kytgui/uidescription/ViewCreator.h"

#include <numbers>

namespace KYTGUI {

namespace {

namespace A = CreatorAttributes;
using Type = IViewCreator::AttributeType;

// Builds a knob attribute whose text is in degrees while the knob holds radians: "90" is stored as
// about 1.5708 and is written back as 90. Text that does not parse leaves the angle unchanged.
CreatorAttribute<CKnob> angle(std::string_view name, double (CKnob::*get)() const,
                              void (CKnob::*set)(double)) {
    return {name, Type::number,
            [set](CKnob& k, const std::string& text, UIDescription&) {
                if (auto degrees = UIValues::parseNumber(text))
                    (k.*set)(*degrees * std::numbers::pi / 180);
            },
            [get](const CKnob& k, UIDescription&) -> std::optional<std::string> {
                return UIValues::formatNumber((k.*get)() * 180 / std::numbers::pi);
            }};
}

// Each style-bit entry reads and writes the knob's single draw-style word, using its own flag
// constant.
std::vector<CreatorAttribute<CKnob>> knobAttributes() {
    return {
        // First: a handle bitmap resets the value inset to suit its size.
        A::bitmap<CKnob>("handle-bitmap", &CKnob::handleBitmap, &CKnob::setHandleBitmap),
        angle("angle-start", &CKnob::startAngle, &CKnob::setStartAngle),
        angle("angle-range", &CKnob::rangeAngle, &CKnob::setRangeAngle),
        A::number<CKnob>("value-inset", &CKnob::valueInset, &CKnob::setValueInset),
        A::number<CKnob>("corona-inset", &CKnob::coronaInset, &CKnob::setCoronaInset),
        A::number<CKnob>("zoom-factor", &CKnob::zoomFactor, &CKnob::setZoomFactor),
        A::number<CKnob>("handle-line-width", &CKnob::handleLineWidth,
                         &CKnob::setHandleLineWidth),
        A::color<CKnob>("corona-color", &CKnob::coronaColor, &CKnob::setCoronaColor),
        A::color<CKnob>("handle-shadow-color", &CKnob::handleShadowColor,
                        &CKnob::setHandleShadowColor),
        A::color<CKnob>("handle-color", &CKnob::handleColor, &CKnob::setHandleColor),
        A::styleBit<CKnob, std::uint32_t>("circle-drawing", &CKnob::drawStyle,
                                          &CKnob::setDrawStyle, kKnobCircle),
        A::styleBit<CKnob, std::uint32_t>("corona-drawing", &CKnob::drawStyle,
                                          &CKnob::setDrawStyle, kKnobCorona),
        A::styleBit<CKnob, std::uint32_t>("corona-from-center", &CKnob::drawStyle,
                                          &CKnob::setDrawStyle, kKnobCoronaFromCenter),
        A::styleBit<CKnob, std::uint32_t>("corona-inverted", &CKnob::drawStyle,
                                          &CKnob::setDrawStyle, kKnobCoronaInverted),
        A::styleBit<CKnob, std::uint32_t>("corona-dash-dot", &CKnob::drawStyle,
                                          &CKnob::setDrawStyle, kKnobCoronaDashDot),
        A::styleBit<CKnob, std::uint32_t>("corona-outline", &CKnob::drawStyle,
                                          &CKnob::setDrawStyle, kKnobCoronaOutline),
    };
}

// The film-strip attributes of the animated knob and the kick button.
template <class V> std::vector<CreatorAttribute<V>> frameAttributes() {
    // Used for both CAnimKnob and CKickButton through the template parameter, so V must provide
    // setFrameHeight, frameHeight, setFrameCount and frameCount.
    return {
        {"height-of-one-image", Type::integer,
         [](V& v, const std::string& text, UIDescription&) {
             // Text that is not an integer is ignored, and the current frame height stays.
             if (auto height = UIValues::parseInteger(text))
                 v.setFrameHeight(*height);
         },
         [](const V& v, UIDescription&) -> std::optional<std::string> {
             return UIValues::formatNumber(v.frameHeight());
         }},
        {"sub-pixmaps", Type::integer,
         [](V& v, const std::string& text, UIDescription&) {
             // As with the height, a count that does not parse keeps the current count.
             if (auto count = UIValues::parseInteger(text))
                 v.setFrameCount(*count);
         },
         [](const V& v, UIDescription&) -> std::optional<std::string> {
             return std::to_string(v.frameCount());
         }},
    };
}

// Without a frame height the whole view is one frame; the view's size arrives later in the
// chain, so it is read from the attributes when they have one.
template <class V> void finishFrames(V& v, const UIAttributes& attributes) {
    // An explicit frame height always wins; the rest of this function is only the fallback.
    if (attributes.has("height-of-one-image"))
        return;
    double height = v.viewRect().height();
    // If the size parses to a y of 200, the frame height becomes 200 even while the view rect
    // still has its default size. A missing or unreadable size keeps the rect's height.
    if (const std::string* size = attributes.get("size"))
        if (auto p = UIValues::parsePoint(*size))
            height = p->y;
    v.setFrameHeight(height);
}

// Orientation and the end the minimum sits at share the slider's style word.
constexpr std::uint32_t kSliderOrientation = kSliderHorizontal | kSliderVertical;
// Together with kSliderOrientation, this covers every layout bit, so setSliderLayout can clear
// both fields in one mask.
constexpr std::uint32_t kSliderMinimumEnd =
    kSliderMinimumLeft | kSliderMinimumRight | kSliderMinimumTop | kSliderMinimumBottom;

// Writes the orientation and the end of the minimum as one step. Vertical puts the minimum at the
// bottom, or at the top when reversed. Horizontal puts it at the left, or at the right when
// reversed.
void setSliderLayout(CSlider& s, bool vertical, bool reversed) {
    std::uint32_t layout = vertical ? (kSliderVertical | (reversed ? kSliderMinimumTop
                                                                   : kSliderMinimumBottom))
                                    : (kSliderHorizontal | (reversed ? kSliderMinimumRight
                                                                     : kSliderMinimumLeft));
    // Clearing both fields first means no earlier orientation or end bit survives, while every
    // other style bit is kept.
    s.setStyle((s.style() & ~(kSliderOrientation | kSliderMinimumEnd)) | layout);
}

bool sliderReversed(const CSlider& s) {
    // Tests only the end that counts as reversed for the current orientation.
    return s.style() & (s.isHorizontal() ? kSliderMinimumRight : kSliderMinimumTop);
}

// The slider's own attributes; those of its base class come from the CControl creator.
std::vector<CreatorAttribute<CSlider>> sliderAttributes() {
    using S = std::uint32_t;
    return {
        A::boolean<CSlider>("transparent-handle", &CSlider::transparentHandle,
                            &CSlider::setTransparentHandle),
        A::boolean<CSlider>("free-click", &CSlider::freeClick, &CSlider::setFreeClick),
        A::bitmap<CSlider>("handle-bitmap", &CSlider::handleBitmap, &CSlider::setHandleBitmap),
        A::point<CSlider>("handle-offset", &CSlider::handleOffset, &CSlider::setHandleOffset),
        A::point<CSlider>("bitmap-offset", &CSlider::backgroundOffset,
                          &CSlider::setBackgroundOffset),
        A::number<CSlider>("zoom-factor", &CSlider::zoomFactor, &CSlider::setZoomFactor),
        // Before "reverse-orientation", which reads the orientation this sets.
        {"orientation", Type::text,
         [](CSlider& s, const std::string& text, UIDescription&) {
             // Any text other than "vertical" makes a horizontal slider. Setting the orientation
             // also resets the minimum to its unreversed end, which is why "reverse-orientation"
             // has to come after it.
             setSliderLayout(s, text == "vertical", false);
         },
         [](const CSlider& s, UIDescription&) -> std::optional<std::string> {
             return s.isHorizontal() ? "horizontal" : "vertical";
         },
         {"horizontal", "vertical"}},
        {"reverse-orientation", Type::boolean,
         [](CSlider& s, const std::string& text, UIDescription&) {
             // Keeps the current orientation and moves only the end of the minimum. Text that does
             // not parse leaves the layout as it was.
             if (auto reversed = UIValues::parseBool(text))
                 setSliderLayout(s, !s.isHorizontal(), *reversed);
         },
         [](const CSlider& s, UIDescription&) -> std::optional<std::string> {
             return UIValues::formatBool(sliderReversed(s));
         }},
        // The description names its drawing bits; the slider numbers them its own way.
        A::styleBit<CSlider, S>("draw-frame", &CSlider::drawStyle, &CSlider::setDrawStyle,
                                kSliderDrawFrame),
        A::styleBit<CSlider, S>("draw-back", &CSlider::drawStyle, &CSlider::setDrawStyle,
                                kSliderDrawBack),
        A::styleBit<CSlider, S>("draw-value", &CSlider::drawStyle, &CSlider::setDrawStyle,
                                kSliderDrawValue),
        A::styleBit<CSlider, S>("draw-value-from-center", &CSlider::drawStyle,
                                &CSlider::setDrawStyle, kSliderDrawValueFromCenter),
        A::styleBit<CSlider, S>("draw-value-inverted", &CSlider::drawStyle,
                                &CSlider::setDrawStyle, kSliderDrawValueInverted),
        A::color<CSlider>("draw-frame-color", &CSlider::frameColor, &CSlider::setFrameColor),
        A::color<CSlider>("draw-back-color", &CSlider::backColor, &CSlider::setBackColor),
        A::color<CSlider>("draw-value-color", &CSlider::valueColor, &CSlider::setValueColor),
    };
}

// "splash-origin" and "splash-size" both edit the one splash rect, each keeping the part the other
// sets.
std::vector<CreatorAttribute<CAnimationSplashScreen>> splashAttributes() {
    using V = CAnimationSplashScreen;
    return {
        A::bitmap<V>("splash-bitmap", &V::splashBitmap, &V::setSplashBitmap),
        {"splash-origin", Type::point,
         [](V& v, const std::string& text, UIDescription&) {
             // Moves the rect to the new top-left corner and keeps its width and height.
             if (auto p = UIValues::parsePoint(text))
                 v.setSplashRect(v.splashRect().movedTo(*p));
         },
         [](const V& v, UIDescription&) -> std::optional<std::string> {
             return UIValues::formatPoint(v.splashRect().topLeft());
         }},
        {"splash-size", Type::point,
         [](V& v, const std::string& text, UIDescription&) {
             if (auto p = UIValues::parsePoint(text)) {
                 const ViewRect& r = v.splashRect();
                 // Keeps the top-left corner and sets the extent: a rect at (10, 20) given size
                 // (100, 50) gets right 110 and bottom 70.
                 v.setSplashRect({r.left, r.top, r.left + p->x, r.top + p->y});
             }
         },
         [](const V& v, UIDescription&) -> std::optional<std::string> {
             return UIValues::formatPoint({v.splashRect().width(), v.splashRect().height()});
         }},
        A::integer<V>("animation-index", &V::animationIndex, &V::setAnimationIndex),
        A::integer<V>("animation-time", &V::animationTime, &V::setAnimationTime),
    };
}

} // namespace

// The creators are function-local statics, built on the first call and kept for the rest of the
// program, so the pointers given to the registrar stay valid. Each later call passes the same six
// objects again.
void addControlCreators(const CreatorRegistrar& add) {
    // COnOffButton adds no attributes of its own; all of them come from the creators of its base
    // classes.
    static const ViewCreator<COnOffButton> onOff(
        "COnOffButton", "CControl", [](const UIAttributes&) { return new COnOffButton({}); }, {});
    static const ViewCreator<CKnob> knob(
        "CKnob", "CControl", [](const UIAttributes&) { return new CKnob({}); }, knobAttributes());
    // Chained to CKnob, so an animated knob gets the knob attributes, the film-strip attributes
    // and the finishFrames step.
    static const ViewCreator<CAnimKnob> animKnob(
        "CAnimKnob", "CKnob", [](const UIAttributes&) { return new CAnimKnob({}); },
        frameAttributes<CAnimKnob>(), finishFrames<CAnimKnob>);
    static const ViewCreator<CKickButton> kick(
        "CKickButton", "CControl", [](const UIAttributes&) { return new CKickButton({}); },
        frameAttributes<CKickButton>(), finishFrames<CKickButton>);
    // Each factory returns a default view made with new, which the caller owns.
    static const ViewCreator<CSlider> slider(
        "CSlider", "CControl", [](const UIAttributes&) { return new CSlider({}); },
        sliderAttributes());
    static const ViewCreator<CAnimationSplashScreen> splash(
        "CAnimationSplashScreen", "CControl",
        [](const UIAttributes&) { return new CAnimationSplashScreen({}); }, splashAttributes());
    for (const IViewCreator* creator :
         std::initializer_list<const IViewCreator*>{&onOff, &knob, &animKnob, &kick, &slider,
                                                    &splash})
        add(creator);
}

} // namespace KYTGUI
