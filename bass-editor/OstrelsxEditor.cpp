// Building Ostrel's editor from its control table, and the way values travel between the
// controls, the bass and the host.
#include "bass-editor/OstrelsxEditor.h"

#include "bass-editor/CBitmapView.h"
#include "bass-editor/CTransparentHorizontalSlider.h"
#include "bass-layout/OstrelsxLayout.h"
#include "bass/engine/BassParameters.h"
#include "protocol/AudioEffectX.h"
#include "kytgui/CFont.h"
#include "kytgui/CFrame.h"
#include "kytgui/CKnob.h"
#include "kytgui/CSplashScreen.h"
#include "kytgui/CVerticalSwitch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

using namespace Ostrelsx;
using KYTGUI::CBitmap;
using KYTGUI::Shared;
using KYTGUI::ViewPoint;
using KYTGUI::ViewRect;

namespace {

constexpr KYTGUI::RgbaColor kDisplayTextColour{10, 20, 20, 255};
// Behind a display's text field: the light blue of the boxes, so typed text stays readable.
constexpr KYTGUI::RgbaColor kDisplayFieldColour{179, 226, 247, 255};
constexpr double kDisplayFontSize = 11;

// The library's pictures are "DATA" resources. Without memory the picture is missing, which
// the editor survives like any missing picture.
Shared<CBitmap> loadBitmap(const BassBitmap& bitmap) noexcept {
    try {
        return Shared<CBitmap>::adopt(new CBitmap(bitmap.resource));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

double widthOf(const Shared<CBitmap>& bitmap) {
    return bitmap ? bitmap->width() : 0;
}

double heightOf(const Shared<CBitmap>& bitmap) {
    return bitmap ? bitmap->height() : 0;
}

// rand's range differs between C libraries (32767 on some, 2^31 - 1 here); its high bits
// scaled to 0..32767 give every library the same range.
int standardRandom() {
    return std::rand() / (RAND_MAX / (OstrelsxEditor::kRandomMaximum + 1) + 1);
}

} // namespace

OstrelsxEditor::OstrelsxEditor(AudioEffectX* effect) noexcept
    : AEffGUIEditor(effect), bass(effect), randomSource(standardRandom) {
    KYTGUI::setBitmapResourceType("DATA");
    backgroundBitmap = loadBitmap(kBackgroundBitmap);
    knobHandleBitmap = loadBitmap(kKnobHandleBitmap);
    pickupBitmap = loadBitmap(kPickupBitmap);
    pickBitmap = loadBitmap(kPickBitmap);
    aboutBitmap = loadBitmap(kAboutBitmap);
    switchBitmap = loadBitmap(kSwitchBitmap);
    rect = {0, 0, static_cast<std::int16_t>(heightOf(backgroundBitmap)),
            static_cast<std::int16_t>(widthOf(backgroundBitmap))};
}

// The frame goes while this editor still exists: a display that loses the focus as it closes
// reports its typed text here.
OstrelsxEditor::~OstrelsxEditor() {
    closeEditor();
}

bool OstrelsxEditor::openEditor(void* parent) noexcept {
    if (frame_)
        closeEditor();
    AEffEditor::openEditor(parent);
    const double width = widthOf(backgroundBitmap);
    const double height = heightOf(backgroundBitmap);
    frame_ = new KYTGUI::CFrame({0, 0, width, height}, parent, this, windowFactory());
    if (!frame_->platformWindow()) {
        frame_->closeFrame();
        frame_ = nullptr;
        AEffEditor::closeEditor();
        return false;
    }
    frame_->setBackgroundBitmap(backgroundBitmap.get());

    container = new KYTGUI::CViewContainer({0, 0, width, double(kUpperStripHeight)});
    // The sliders draw only their handles: this copy of the picture repaints what they leave.
    auto* backgroundCopy =
        new CBitmapView(container->viewRect(), backgroundBitmap.get(), ViewPoint{0, 0});
    backgroundCopy->setMouseEnabled(false);
    container->addChild(backgroundCopy);

    const Shared<KYTGUI::CFont> displayFont =
        Shared<KYTGUI::CFont>::adopt(new KYTGUI::CFont("Arial", kDisplayFontSize));
    buildControls(displayFont.get());
    // Last, so the strip lies above the frame's other children; none of them reaches into it.
    frame_->addChild(container);
    reloadControls();
    return true;
}

void OstrelsxEditor::buildControls(KYTGUI::CFont* displayFont) {
    for (const BassControlRow* row = bassControlTable; row->tag >= 0; ++row) {
        const double x = row->x;
        const double y = row->y;
        const ViewPoint corner{x, y};
        switch (row->kind) {
        case ControlKind::kKnob: {
            auto* knob = new KYTGUI::CKnob({x, y, x + kKnobSize, y + kKnobSize}, this, row->tag,
                                           backgroundBitmap.get(), knobHandleBitmap.get(), corner);
            knob->setValueInset(kKnobValueInset);
            knob->setTransparent(true);
            knob->setWantsFocus(true);
            if (row->tag == Parameter::kVolume)
                knob->setDefaultValue(kBassParameters[Parameter::kVolume].defaultValue);
            controls[static_cast<std::size_t>(row->tag)] = knob;
            frame_->addChild(knob);
            break;
        }
        case ControlKind::kPickupSlider:
        case ControlKind::kPickSlider: {
            const Shared<CBitmap>& handle =
                row->kind == ControlKind::kPickupSlider ? pickupBitmap : pickBitmap;
            const double width =
                row->kind == ControlKind::kPickupSlider ? kPickupSliderWidth : kPickSliderWidth;
            auto* slider = new CTransparentHorizontalSlider(
                {x, y, x + width, y + heightOf(handle)}, this, row->tag, x,
                x + width - widthOf(handle), handle.get(), ViewPoint{0, 0},
                KYTGUI::kSliderMinimumLeft);
            slider->setWantsFocus(true);
            controls[static_cast<std::size_t>(row->tag)] = slider;
            container->addChild(slider);
            break;
        }
        case ControlKind::kDisplay: {
            auto* display =
                new CFxParamDisplay({x, y, x + kDisplayWidth, y + kDisplayHeight}, this, row->tag,
                                    backgroundBitmap.get(), corner, bass, kDisplayMaxCharacters);
            display->setMouseEnabled(false);
            display->setFont(displayFont);
            display->setFontColor(kDisplayTextColour);
            display->setBackColor(kDisplayFieldColour);
            displays[static_cast<std::size_t>(row->tag)] = display;
            frame_->addChild(display);
            break;
        }
        case ControlKind::kAboutArea:
            container->addChild(new KYTGUI::CSplashScreen(
                {x, y, x + kAboutWidth, y + kAboutHeight}, this, row->tag, aboutBitmap.get(),
                {0, 0, widthOf(aboutBitmap), heightOf(aboutBitmap)}, ViewPoint{0, 0}));
            break;
        case ControlKind::kRandomSwitch: {
            // Two frames stacked in the picture; the switch is one frame high.
            const double frameHeight = std::floor(heightOf(switchBitmap) / 2);
            const auto frameCount =
                frameHeight > 0 ? static_cast<std::int32_t>(heightOf(switchBitmap) / frameHeight)
                                : 0;
            frame_->addChild(new KYTGUI::CVerticalSwitch(
                {x, y, x + widthOf(switchBitmap), y + frameHeight}, this, row->tag, frameCount,
                frameHeight, frameCount, switchBitmap.get()));
            break;
        }
        default:
            break;
        }
    }
}

void OstrelsxEditor::closeEditor() noexcept {
    // Closing the frame may still report (a display's typed text); the views are going, so
    // nothing may reach them from here on.
    container = nullptr;
    controls.fill(nullptr);
    displays.fill(nullptr);
    AEffGUIEditor::closeEditor();
}

void OstrelsxEditor::idleEditor() noexcept {
    if (pendingParameters.exchange(0, std::memory_order_acquire) != 0)
        reloadControls();
    AEffGUIEditor::idleEditor();
}

void OstrelsxEditor::reloadControls() {
    if (!frame_ || !bass)
        return;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (KYTGUI::CControl* control = controls[i])
            control->assignValue(bass->readParameter(control->tag()));
        if (CFxParamDisplay* display = displays[i])
            display->assignValue(bass->readParameter(display->tag()));
    }
}

void OstrelsxEditor::effectParameterChanged(std::int32_t index, float* /*value*/) noexcept {
    if (isBassParameter(index))
        pendingParameters.fetch_or(1u << index, std::memory_order_release);
}

void OstrelsxEditor::controlValueChanged(KYTGUI::CControl* control) {
    const std::int32_t tag = control->tag();
    if (isBassParameter(tag) && bass)
        bass->writeParameterAndNotify(tag, control->currentValue());
    else if (tag == kRandomTag && control->currentValue() != 0) {
        randomise();
        control->assignValue(0);
    }
    reloadControls();
}

void OstrelsxEditor::useRandomSource(RandomSource source) {
    randomSource = source ? std::move(source) : RandomSource(standardRandom);
}

float OstrelsxEditor::nextRandomValue() {
    const int r = std::clamp(randomSource(), 0, kRandomMaximum);
    return static_cast<float>(r) / static_cast<float>(kRandomMaximum);
}

void OstrelsxEditor::randomise() {
    if (!bass)
        return;
    // Volume stays: a roll should change the sound, not its level.
    for (const std::int32_t parameter :
         {Parameter::kDamper, Parameter::kPickUp, Parameter::kPick, Parameter::kShape})
        bass->writeParameterAndNotify(parameter, nextRandomValue());
    // Release rolls only within 0.6 to 0.9333.
    bass->writeParameterAndNotify(Parameter::kRelease, nextRandomValue() / 3.0f + 0.6f);
}

KYTGUI::CControl* OstrelsxEditor::control(std::int32_t tag) const {
    return frame_ && isBassParameter(tag) ? controls[static_cast<std::size_t>(tag)] : nullptr;
}

CFxParamDisplay* OstrelsxEditor::display(std::int32_t tag) const {
    return frame_ && isBassParameter(tag) ? displays[static_cast<std::size_t>(tag)] : nullptr;
}
