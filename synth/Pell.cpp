// Tarsk's identity towards the host.
#include "Pell.h"

#include "AudioBuffers.h"
#include "BoundedText.h"

#include <cstdio>
#include <string_view>

namespace Halvern {
namespace {

constexpr std::int32_t kProgramCount = 1;
// 592 host parameters in all.
constexpr std::int32_t kParameterCount = 16 * 37; // 16 channels of 37 parameters
constexpr std::string_view kDefaultProgramName = "Multi";

} // namespace

Pell::Pell(HostCallback hostCallback) noexcept
    : AudioEffectX(hostCallback, kProgramCount, kParameterCount) {
    // The name is set whether or not a host callback was given; the copy is bounded by the field's
    // own size.
    Kyt::copyBounded(programName, kDefaultProgramName, sizeof programName);
    if (hostCallback) {
        declareInstrument(true);
        assignInputCount(0);
        assignOutputCount(kOutputCount);
        declareReplacingRender(true);
        declareStateBlocks(true);
        assignUniqueId(kUniqueId);
    }
}

// Writes silence: every output channel is cleared for the block, and the inputs are ignored.
void Pell::renderReplacing(float**, float** outputs, std::int32_t frames) noexcept {
    Kyt::clearChannels(outputs, record.outputCount, frames);
}

void Pell::renameCurrentProgram(const char* name) noexcept {
    // The host's name is read for at most kProgramNameSize characters, so an unterminated string
    // is not read past that length.
    Kyt::copyBounded(programName, Kyt::boundedView(name, kProgramNameSize), sizeof programName);
}

void Pell::copyCurrentProgramName(char* name) noexcept {
    // The host's buffer must hold kProgramNameSize characters.
    Kyt::copyBounded(name, programName, kProgramNameSize);
}

bool Pell::describeOutput(std::int32_t index, PinInfo* info) noexcept {
    // Rejects a null info and any index outside 0..7.
    if (!info || index < 0 || index >= kOutputCount)
        return false;
    // Labels count from 1: index 0 gives "Tarsk 1" and index 7 gives "Tarsk 8". snprintf truncates
    // to the label field.
    std::snprintf(info->label, sizeof info->label, "Tarsk %d", index + 1);
    info->flags = kPinIsActive | kPinIsStereo;
    return true;
}

bool Pell::copyEffectName(char* name) noexcept {
    Kyt::copyBounded(name, "Tarsk", kNameTextSize);
    return true;
}

bool Pell::copyMakerName(char* name) noexcept {
    Kyt::copyBounded(name, "Halvern", kNameTextSize);
    return true;
}

bool Pell::copyProductName(char* name) noexcept {
    Kyt::copyBounded(name, "Tarsk Soft Synth", kNameTextSize);
    return true;
}

std::int32_t Pell::makerVersion() noexcept {
    return 0x2000000;
}

std::int32_t Pell::supportsCapability(const char* capability) noexcept {
    // At most kNameTextSize characters are compared; an exact match with one of the four event
    // names gives 1, and anything else gives -1.
    const std::string_view text = Kyt::boundedView(capability, kNameTextSize);
    for (std::string_view supported :
         {"sendKytEvents", "sendKytMidiEvent", "receiveKytEvents", "receiveKytMidiEvent"}) {
        if (text == supported)
            return 1;
    }
    return -1;
}

} // namespace Halvern
