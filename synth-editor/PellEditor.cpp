// The synthesizer's editor: opening the panel, and what each control's edit does.
#include "synth-editor/PellEditor.h"

#include "kytgui/CFrame.h"
#include "kytgui/CTextLabel.h"
#include "kytgui/uidescription/UIValues.h"
#include "synth-editor/CDigit.h"
#include "synth/dsp/VectorFourPole.h"
#include "synth/engine/ProgramParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Halvern {

using namespace KYTGUI;

namespace {

// The setting a step button moves, by how many positions and which way.
struct StepCommand {
    // The setting to step.
    std::int32_t id;
    // Positions per press.
    std::int32_t multiplier;
    // True adds, false subtracts.
    bool up;
};

// step indexes this array by tag - kChannelUp, so the order must follow Tag from kChannelUp to
// kVoicesDown: kProgramTenDown (1007) picks entry 7.
constexpr StepCommand kStepCommands[] = {
    {ParameterId::currentChannel, 1, true},  {ParameterId::currentChannel, 1, false},
    {ParameterId::channelOutput, 1, true},   {ParameterId::channelOutput, 1, false},
    {ParameterId::channelProgram, 1, true},  {ParameterId::channelProgram, 1, false},
    {ParameterId::channelProgram, 10, true}, {ParameterId::channelProgram, 10, false},
    {ParameterId::maxVoices, 1, true},       {ParameterId::maxVoices, 1, false},
};

// The highest program number. Both the rounding of the program value and the menu's last entry
// depend on it.
constexpr std::int32_t kLastProgram = lastPosition(ParameterId::channelProgram);
// Controls below this tag show a synthesizer value.
constexpr std::int32_t kValueTagEnd = ParameterId::maxVoices + 1;

// Copy, paste and compare have no value to show: their buttons show whether they are held, and
// a reload while one is held would lose the press it reports on release.
constexpr bool isCommand(std::int32_t tag) {
    return tag >= ParameterId::copy && tag <= ParameterId::compare;
}

} // namespace

// The window size comes from the template's "size" attribute. If the description, the template or
// the attribute is missing, or the attribute does not parse, rect keeps what the base editor set.
// Each coordinate is narrowed to 16 bits.
PellEditor::PellEditor(Pell* effect) noexcept : AEffGUIEditor(effect), synth(effect) {
    UIDescription* layout = description.get();
    const UINode* view = layout ? layout->findTemplate(kTemplateName) : nullptr;
    const std::string* size = view ? view->attributes().get("size") : nullptr;
    if (const auto extent = size ? UIValues::parsePoint(*size) : std::nullopt) {
        rect.right = static_cast<std::int16_t>(extent->x);
        rect.bottom = static_cast<std::int16_t>(extent->y);
    }
}

PellEditor::~PellEditor() {
    // A field still editing reports its text while the frame closes: this editor must be there.
    closeEditor();
}

// Rounds to the nearest program. With a last program of 127, value 0.5 gives int(0.5 + 63.5) = 64.
// Values outside 0..1 clamp to the ends.
std::int32_t PellEditor::programShown(float value) {
    return std::clamp(static_cast<std::int32_t>(0.5f + value * kLastProgram), 0, kLastProgram);
}

std::int32_t PellEditor::currentProgram() const {
    return programShown(synth->editorValue(ParameterId::channelProgram));
}

// An open frame is closed first, so reopening never leaves two frames.
bool PellEditor::openEditor(void* parent) noexcept {
    if (frame_)
        closeEditor();
    AEffEditor::openEditor(parent);
    // Every entry is set to 1, so the next idle pass updates the LED of each inactive channel. A
    // channel already active then keeps the LED value its view was created with.
    ledState.fill(1);
    UIDescription* layout = description.get();
    if (!layout)
        return false;
    CView* root = nullptr;
    {
        // The scope ends before any closeEditor call below, because closeEditor locks the same
        // non-recursive mutex.
        const auto guard = TarskDescription::lock();
        root = layout->instantiateTemplate(kTemplateName, this);
    }
    // closeEditor also empties the controls and LEDs that reviewCreatedView collected while the
    // template was instantiated.
    if (!root) {
        closeEditor();
        return false;
    }
    frame_ = new CFrame(root->viewRect(), parent, this, windowFactory());
    frame_->addChild(root);
    if (!frame_->platformWindow()) {
        closeEditor();
        return false;
    }
    // A fresh menu has no entries, so it is built here in every case. reloadControls alone
    // rebuilds it only when the synthesizer reports changed names.
    reloadControls();
    rebuildProgramMenu();
    return true;
}

void PellEditor::closeEditor() noexcept {
    // The raw pointers are cleared before the lists release the shares that kept their views
    // alive.
    programNameField = nullptr;
    programMenu = nullptr;
    // The views drop their shares of the description's bitmaps on the way.
    const auto guard = TarskDescription::lock();
    controls.clear();
    leds.clear();
    AEffGUIEditor::closeEditor();
}

// This is a linear search, and with duplicate tags the first control created wins.
CControl* PellEditor::control(std::int32_t tag) const {
    for (const Shared<CControl>& c : controls)
        if (c->tag() == tag)
            return c.get();
    return nullptr;
}

void PellEditor::idleEditor() noexcept {
    if (!frame_)
        return;
    // Only a channel whose state differs from the last pass touches its LED. The size check covers
    // a layout with fewer LEDs than MIDI channels.
    for (std::int32_t channel = 0; channel < kMidiChannels; ++channel) {
        const std::int32_t active = synth->channelActive(channel) ? 1 : 0;
        if (active == ledState[static_cast<std::size_t>(channel)])
            continue;
        ledState[static_cast<std::size_t>(channel)] = active;
        // The lit picture is the upper half, value 0.
        if (static_cast<std::size_t>(channel) < leds.size())
            leds[static_cast<std::size_t>(channel)]->assignValue(active ? 0.0f : 1.0f);
    }
    // A reload happens only when the synthesizer reports parameter changes.
    if (synth->takeParametersChanged())
        reloadControls();
    // Drawn in this same pass.
    AEffGUIEditor::idleEditor();
}

// Step buttons and the 2000 tags are above kValueTagEnd and hold no synthesizer value, so only
// lower tags that are not commands are assigned.
void PellEditor::reloadControls() {
    for (const Shared<CControl>& c : controls)
        if (c->tag() < kValueTagEnd && !isCommand(c->tag()))
            c->assignValue(synth->editorValue(c->tag()));
    showProgramName();
    if (synth->takeProgramNamesChanged())
        rebuildProgramMenu();
    else if (programMenu)
        programMenu->assignValue(static_cast<float>(currentProgram()));
}

void PellEditor::showProgramName() {
    if (!programNameField)
        return;
    // The zeroed buffer is one char longer than the name size, so the text stays terminated even
    // when the name fills it.
    char name[kProgramNameSize + 1] = {};
    (void)synth->copyProgramNameAt(-1, currentProgram(), name);
    programNameField->setText(name);
}

void PellEditor::rebuildProgramMenu() {
    if (!programMenu)
        return;
    programMenu->removeAllEntries();
    // Entries run 0..kLastProgram, labelled from 1 with a padded number: program 0 becomes "  1 "
    // followed by its name.
    for (std::int32_t program = 0; program <= kLastProgram; ++program) {
        char name[kProgramNameSize + 1] = {};
        (void)synth->copyProgramNameAt(-1, program, name);
        char number[16];
        std::snprintf(number, sizeof number, "%3d ", program + 1);
        programMenu->addEntry(std::string(number) + name);
    }
    // The menu's value is the index of the selected entry.
    programMenu->assignValue(static_cast<float>(currentProgram()));
}

void PellEditor::redrawAll() {
    if (frame_)
        frame_->invalidateRect(frame_->viewRect());
}

// The tag must lie in kChannelUp..kVoicesDown, which controlValueChanged checks. One position is 1
// / lastPosition(id): a ten-step on a last position of 127 moves the value by 10 / 127, and the
// clamp stops at either end.
void PellEditor::step(std::int32_t tag) {
    const StepCommand& command = kStepCommands[tag - kChannelUp];
    const float by =
        static_cast<float>(command.multiplier) / static_cast<float>(lastPosition(command.id));
    const float value = synth->editorValue(command.id) + (command.up ? by : -by);
    synth->applyEditorValue(command.id, std::clamp(value, 0.0f, 1.0f));
    // Every control is reloaded and the whole frame redrawn, because a new channel or program
    // changes what every control shows.
    reloadControls();
    redrawAll();
}

void PellEditor::controlValueChanged(CControl* control) {
    const std::int32_t tag = control->tag();
    const float value = control->currentValue();
    switch (tag) {
    case ParameterId::copy:
    case ParameterId::paste:
    case ParameterId::compare:
        // The button reports its press, then its release.
        if (value == 0)
            return;
        [[fallthrough]];
    // A new channel or program changes the values of other controls, so everything is reloaded.
    case ParameterId::currentChannel:
    case ParameterId::channelProgram:
        synth->applyEditorValue(tag, value);
        reloadControls();
        return;
    case kProgramName:
        // Only a text edit under this tag renames a program; the name goes to the program that
        // steppedValue takes from the channel program value.
        if (auto* field = dynamic_cast<CTextEdit*>(control))
            synth->renameProgram(
                steppedValue(synth->editorValue(ParameterId::channelProgram), kLastProgram),
                field->text().c_str());
        return;
    case kProgramMenu: {
        auto* menu = dynamic_cast<COptionMenu*>(control);
        const std::int32_t index = menu ? menu->currentIndex(false) : -1;
        // This also rejects -1, which stands for a control that is not a menu.
        if (index < 0 || index > kLastProgram)
            return;
        synth->applyEditorValue(ParameterId::channelProgram,
                                positionValue(ParameterId::channelProgram, index));
        reloadControls();
        redrawAll();
        return;
    }
    default:
        break;
    }
    // Step buttons act only when their value is non-zero.
    if (tag >= kChannelUp && tag <= kVoicesDown) {
        if (value != 0)
            step(tag);
    } else if (tag >= 0 && tag < kValueTagEnd) {
        // The remaining synthesizer tags are written with notification. kVersionLabel and
        // kVectorSwitch fall in neither range and change nothing.
        synth->writeParameterAndNotify(tag, value);
    }
}

// Only program parameters have a host index. Channel 2 and tag 5 give 2 * kProgramParameterCount +
// 5, with the channel taken from the current channel setting at the time of the call.
std::optional<std::int32_t> PellEditor::hostIndexOf(std::int32_t tag) const {
    if (tag < 0 || tag >= kProgramParameterCount)
        return std::nullopt;
    const std::int32_t channel = steppedValue(synth->editorValue(ParameterId::currentChannel),
                                              lastPosition(ParameterId::currentChannel));
    return channel * kProgramParameterCount + tag;
}

void PellEditor::beginParameterEdit(std::int32_t tag) {
    if (const auto index = hostIndexOf(tag))
        AEffGUIEditor::beginParameterEdit(*index);
}

void PellEditor::endParameterEdit(std::int32_t tag) {
    if (const auto index = hostIndexOf(tag))
        AEffGUIEditor::endParameterEdit(*index);
}

CView* PellEditor::createCustomView(std::string_view name, const UIAttributes&,
                                    const UIDescription*) {
    // Only "digit2" and "digit3" make a custom view, each a CDigit with that many digits. Any
    // other name returns null.
    std::int32_t digits = 0;
    if (name == "digit2")
        digits = 2;
    else if (name == "digit3")
        digits = 3;
    else
        return nullptr;
    // The description's control attributes give rect, bitmap, tag and values next.
    return new CDigit({}, this, -2, nullptr, digits);
}

CView* PellEditor::reviewCreatedView(CView* view, const UIAttributes& attributes,
                                     const UIDescription*) {
    auto* c = dynamic_cast<CControl*>(view);
    if (!c)
        return view;
    const std::int32_t tag = c->tag();
    // A control with a negative tag is kept only when it is an LED, and only in creation order.
    // Entry i is MIDI channel i's only if the layout lists the LEDs in channel order.
    if (tag < 0) {
        const std::string* custom = attributes.get("custom-view-name");
        if (custom && *custom == "led") {
            leds.push_back(Shared<CControl>::retainOf(c));
            c->setMouseEnabled(false);
        }
        return view;
    }
    // The switch shows how the filter was built: its maximum when vector processing is compiled
    // in, its minimum otherwise.
    if (tag == kVectorSwitch)
        c->assignValue(kVectorProcessing ? c->maximum() : c->minimum());
    // Every control with a non-negative tag is retained, so reloadControls and control() can reach
    // it.
    controls.push_back(Shared<CControl>::retainOf(c));
    if (tag == kProgramMenu) {
        programMenu = dynamic_cast<COptionMenu*>(c);
    } else if (tag == kProgramName) {
        programNameField = dynamic_cast<CTextEdit*>(c);
        // The name is filled in as soon as the field exists, from the current program.
        showProgramName();
    } else if (auto* digit = dynamic_cast<CDigit*>(c); digit && positionsOf(tag) > 0) {
        // Numbered from 1, as musicians count channels, outputs, programs and voices.
        digit->setShownRange(1, positionsOf(tag));
    } else if (tag == kVersionLabel) {
        // Any other class under this tag is left as the layout made it.
        if (auto* label = dynamic_cast<CTextLabel*>(c))
            label->setText(kVersionText);
    }
    return view;
}

} // namespace Halvern
