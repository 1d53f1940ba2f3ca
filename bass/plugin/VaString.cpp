// Ostrel's programs and parameters, its texts for the host, and the road from host requests to
// the string voices.
#include "bass/plugin/VaString.h"

#include "bass/engine/BassParameters.h"
#include "bass/engine/VaStringVoice.h"
#include "bass/engine/VaStringVoices.h"
#include "protocol/AEffEditor.h"
#include "protocol/BoundedText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

using namespace BassParameterNumber;

// Major 1, minor 1, revision 1, build 51, one byte each from the top.
constexpr std::int32_t kMakerVersion = (1 << 24) | (1 << 16) | (1 << 8) | 51;

// Program values and the program number are written on the user-interface thread and read by
// note starts on the audio thread (and the other way round for controllers): single relaxed
// loads and stores, which cost nothing more than plain ones here.
template <typename T> T loadShared(const T& shared) noexcept {
    return std::atomic_ref<T>(const_cast<T&>(shared)).load(std::memory_order_relaxed);
}

template <typename T> void storeShared(T& shared, T value) noexcept {
    std::atomic_ref<T>(shared).store(value, std::memory_order_relaxed);
}

} // namespace

VaString::VaString(HostCallback hostCallback) : AudioEffectX(hostCallback, kProgramCount, kCount) {
    assignInputCount(0);
    assignOutputCount(kOutputCount);
    declareInstrument(true);
    declareReplacingRender(true);
    assignUniqueId(kUniqueId);

    voices = std::make_unique<VaStringVoices>(*this, record);
    for (std::int32_t i = 0; i < kVoiceCount; ++i) {
        voices->addVoice(std::make_unique<VaStringVoice>(*this));
    }
    shapeMorpher = std::make_unique<WaveMorpher>();
    addShapeWaveforms(*shapeMorpher);

    loadFactoryPrograms();
    selectProgram(0);
}

VaString::~VaString() = default;

void VaString::loadFactoryPrograms() noexcept {
    for (std::int32_t p = 0; p < kProgramCount; ++p) {
        selectProgram(p);
        renameCurrentProgram(kFactoryProgramNames[p]);
        for (std::int32_t i = 0; i < kCount; ++i) {
            writeParameter(i, kFactoryProgramValues[p][i]);
        }
    }
}

BassProgram& VaString::program() noexcept {
    return programs[loadShared(currentProgram)];
}

const BassProgram& VaString::program() const noexcept {
    return programs[loadShared(currentProgram)];
}

float VaString::readParameter(std::int32_t index) noexcept {
    return programValue(index);
}

float VaString::programValue(std::int32_t number) const noexcept {
    return isBassParameter(number) ? loadShared(program().values[number]) : 0.0f;
}

void VaString::writeParameter(std::int32_t index, float value) noexcept {
    if (!isBassParameter(index)) {
        return;
    }
    // NaN becomes 0: every reader converts these values to integers.
    value = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    storeShared(program().values[index], value);
    tellEditorParameterChanged(index, value);
    if (index == kShape) {
        const ShapePair shape = shapePairFor(value);
        requestedShape.store(shape.pair * kShapeSteps + shape.step, std::memory_order_relaxed);
    }
}

const float* VaString::excitationForNoteStart() noexcept {
    const std::int32_t wanted = requestedShape.load(std::memory_order_relaxed);
    if (wanted != renderedShape) {
        shapeMorpher->selectPair(wanted / kShapeSteps, wanted % kShapeSteps);
        [[maybe_unused]] const bool rendered =
            shapeMorpher->renderInto(excitationTable.data(), kExcitationLength);
        renderedShape = wanted;
    }
    return excitationTable.data();
}

// Every value goes through writeParameter again, so the editor and the excitation waveform
// follow the program.
void VaString::selectProgram(std::int32_t number) noexcept {
    if (number < 0 || number >= kProgramCount) {
        return;
    }
    storeShared(currentProgram, number);
    for (std::int32_t i = 0; i < kCount; ++i) {
        writeParameter(i, programs[number].values[i]);
    }
}

void VaString::renameCurrentProgram(const char* name) noexcept {
    KytPlugin::copyBounded(program().name, KytPlugin::boundedView(name, BassProgram::kNameSize),
                           BassProgram::kNameSize);
}

// A program the user named "Init" gets its number, so a row of fresh programs can be told
// apart in the host's list.
void VaString::copyCurrentProgramName(char* name) noexcept {
    const BassProgram& current = program();
    if (std::string_view(current.name) == "Init") {
        std::snprintf(name, kProgramNameSize, "Init %d", currentProgram + 1);
    } else {
        KytPlugin::copyBounded(name, current.name, kProgramNameSize);
    }
}

bool VaString::copyProgramNameAt(std::int32_t, std::int32_t index, char* name) noexcept {
    if (index < 0 || index >= kProgramCount) {
        return false;
    }
    KytPlugin::copyBounded(name, programs[index].name, kProgramNameSize);
    return true;
}

void VaString::copyParameterTitle(std::int32_t index, char* text) noexcept {
    KytPlugin::copyBounded(text, isBassParameter(index) ? kBassParameters[index].title : "",
                           kParameterTextSize);
}

void VaString::copyParameterUnit(std::int32_t index, char* text) noexcept {
    KytPlugin::copyBounded(text, isBassParameter(index) ? kBassParameters[index].unit : "",
                           kParameterTextSize);
}

void VaString::copyParameterValueText(std::int32_t index, char* text) noexcept {
    formatBassValue(index, readParameter(index), text);
}

bool VaString::parseParameterText(std::int32_t index, char* text) noexcept {
    if (text == nullptr) {
        return true;
    }
    // The host's text buffer is kParameterTextSize bytes; an unterminated text ends there.
    const std::optional<float> value =
        parseBassValue(index, KytPlugin::boundedView(text, kParameterTextSize));
    if (!value) {
        return false;
    }
    writeParameter(index, *value);
    return true;
}

// Note starts divide by the rate; a host that reports nonsense keeps the last sensible rate.
void VaString::changeSampleRate(float rate) noexcept {
    if (std::isfinite(rate) && rate > 0.0f) {
        AudioEffectX::changeSampleRate(rate);
    }
}

bool VaString::describeOutput(std::int32_t index, PinInfo* info) noexcept {
    if (!info || index < 0 || index >= kOutputCount) {
        return false;
    }
    std::snprintf(info->label, sizeof info->label, "Ostrel %1d", index + 1);
    info->flags = kPinIsActive | kPinIsStereo;
    return true;
}

bool VaString::copyEffectName(char* name) noexcept {
    KytPlugin::copyBounded(name, "Ostrel", kNameTextSize);
    return true;
}

bool VaString::copyMakerName(char* name) noexcept {
    KytPlugin::copyBounded(name, "Halvern Media Technologies", kNameTextSize);
    return true;
}

bool VaString::copyProductName(char* name) noexcept {
    KytPlugin::copyBounded(name, "Ostrel Virtual Instrument", kNameTextSize);
    return true;
}

std::int32_t VaString::makerVersion() noexcept {
    return kMakerVersion;
}

std::int32_t VaString::supportsCapability(const char* capability) noexcept {
    const std::string_view text = KytPlugin::boundedView(capability, kNameTextSize);
    return text == "receiveKytEvents" || text == "receiveKytMidiEvent" ? 1 : -1;
}

std::intptr_t VaString::vendorExtension(std::int32_t index, std::intptr_t value, void*,
                                        float opt) noexcept {
    if (editor && index == kWheelVendorIndex && value == kWheelVendorValue) {
        return editor->wheelTurned(opt) ? 1 : 0;
    }
    return 0;
}

void VaString::activateAudio() noexcept {
    requestEventDelivery(1);
}

std::int32_t VaString::consumeEvents(EventList* events) noexcept {
    voices->handleEvents(events);
    return 1;
}

void VaString::renderReplacing(float** inputs, float** outputs, std::int32_t frames) noexcept {
    voices->renderVoicesReplacing(inputs, outputs, frames);
}

void VaString::renderAccumulating(float** inputs, float** outputs, std::int32_t frames) noexcept {
    voices->renderVoices(inputs, outputs, frames);
}
