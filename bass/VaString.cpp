// Ostrel's identity towards the host.
#include "VaString.h"

#include "AudioBuffers.h"
#include "BoundedText.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::int32_t kProgramCount = 16;
// Passed to AudioEffectX with the program count; it equals BassParameterNumber::kCount, the six
// parameters the editor and programs index by.
constexpr std::int32_t kParameterCount = 6;

// Major 1, minor 1, revision 1, build 51, one byte each from the top.
constexpr std::int32_t kMakerVersion = (1 << 24) | (1 << 16) | (1 << 8) | 51;

} // namespace

VaString::VaString(HostCallback hostCallback) noexcept
    : AudioEffectX(hostCallback, kProgramCount, kParameterCount) {
    // No audio inputs: the bass is an instrument.
    assignInputCount(0);
    assignOutputCount(kOutputCount);
    declareInstrument(true);
    declareReplacingRender(true);
    assignUniqueId(kUniqueId);
}

// Inputs are ignored; each of the kOutputCount output channels is cleared for frames samples.
void VaString::renderReplacing(float**, float** outputs, std::int32_t frames) noexcept {
    Kyt::clearChannels(outputs, kOutputCount, frames);
}

bool VaString::describeOutput(std::int32_t index, PinInfo* info) noexcept {
    // A null info, or an index outside 0 to kOutputCount - 1, gets false and nothing is written.
    if (!info || index < 0 || index >= kOutputCount)
        return false;
    // Labels count from one, so index 0 is named "Ostrel 1"; snprintf cuts the label to its
    // buffer.
    std::snprintf(info->label, sizeof info->label, "Ostrel %d", index + 1);
    info->flags = kPinIsActive | kPinIsStereo;
    return true;
}

bool VaString::copyEffectName(char* name) noexcept {
    Kyt::copyBounded(name, "Ostrel", kNameTextSize);
    return true;
}

bool VaString::copyMakerName(char* name) noexcept {
    Kyt::copyBounded(name, "Halvern Media Technologies", kNameTextSize);
    return true;
}

bool VaString::copyProductName(char* name) noexcept {
    Kyt::copyBounded(name, "Ostrel Virtual Instrument", kNameTextSize);
    return true;
}

std::int32_t VaString::makerVersion() noexcept {
    return kMakerVersion;
}

std::int32_t VaString::supportsCapability(const char* capability) noexcept {
    // Only the first kNameTextSize characters are compared; any other capability answers -1.
    const std::string_view text = Kyt::boundedView(capability, kNameTextSize);
    return text == "receiveKytEvents" || text == "receiveKytMidiEvent" ? 1 : -1;
}
