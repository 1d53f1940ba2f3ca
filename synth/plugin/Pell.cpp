// Tarsk towards the host: construction, audio, events and identity.
#include "synth/plugin/Pell.h"

#include "protocol/AudioBuffers.h"
#include "protocol/BoundedText.h"
#include "synth/engine/PellVoice.h"

#include <cstdio>
#include <string_view>

namespace Halvern {
namespace {

constexpr std::int32_t kProgramCount = 1;
constexpr std::string_view kDefaultProgramName = "Multi";

} // namespace

// Delegates with PellVoice::make as the factory, so the engine builds the synthesizer's own
// voices.
Pell::Pell(HostCallback hostCallback) noexcept : Pell(hostCallback, &PellVoice::make) {}

// The base is told of one host program and of kMidiChannels * kProgramParameterCount parameters.
Pell::Pell(HostCallback hostCallback, PellVoices::VoiceFactory makeVoice) noexcept
    : AudioEffectX(hostCallback, kProgramCount, kParameterCount) {
    // The bound is the member's own size, so a longer default name is cut to fit.
    KytPlugin::copyBounded(programName, kDefaultProgramName, sizeof programName);
    // Starting at -1 makes each channel's first midiProgramsChanged call see a change whenever the
    // engine reports any other program.
    lastReportedMidiProgram.fill(-1);
    if (hostCallback) {
        declareInstrument(true);
        assignInputCount(0);
        assignOutputCount(kOutputCount);
        declareReplacingRender(true);
        declareStateBlocks(true);
        assignUniqueId(kUniqueId);
    }
    // The constructor is noexcept, so an allocation failure must be caught here. The engine keeps
    // references to record, envelopes and listPool, which the header's member order keeps alive
    // longer than the engine.
    try {
        engine = std::make_unique<PellVoices>(*this, record, envelopes, listPool, makeVoice);
    } catch (...) {
        // Out of memory: the instance stays usable and silent rather than failing the host.
        engine.reset();
        // Returning here skips the sample rate, the voice cut and the factory bank, since each of
        // them needs the engine.
        return;
    }
    // A host that never sends its rate still hears the voices.
    engine->applySampleRate(currentSampleRate());
    // Starts with no voice sounding, under the same guard the host's own call takes.
    deactivateAudio();
    // Runs last, so the bank is imported into an engine that already has its rate and no voices.
    loadFactoryBank();
}

// Defaulted: engine is the last member, so it is destroyed before the envelopes and pool it refers
// to.
Pell::~Pell() = default;

void Pell::deactivateAudio() noexcept {
    if (engine) {
        VoiceGuard::Holder hold(engine->voiceGuard());
        engine->killAllVoices();
    }
}

// The base's request for event delivery is not sent: hosts deliver events to instruments.
void Pell::activateAudio() noexcept {
    if (engine) {
        VoiceGuard::Holder hold(engine->voiceGuard());
        // Channel memories are emptied before the grid restarts, so the restarted grid begins from
        // empty lists.
        engine->resetChannelMemories();
        engine->restartGrid();
    }
}

void Pell::changeSampleRate(float rate) noexcept {
    // The base runs first so that currentSampleRate() already answers the new rate when the engine
    // reads it.
    AudioEffectX::changeSampleRate(rate);
    if (engine) {
        VoiceGuard::Holder hold(engine->voiceGuard());
        engine->applySampleRate(currentSampleRate());
    }
}

void Pell::renderReplacing(float** inputs, float** outputs, std::int32_t frames) noexcept {
    if (engine) {
        engine->renderVoicesReplacing(inputs, outputs, frames);
    } else {
        // Without an engine the host still gets silence for every declared output rather than
        // whatever its buffers held.
        KytPlugin::clearChannels(outputs, record.outputCount, frames);
    }
}

std::int32_t Pell::consumeEvents(EventList* events) noexcept {
    if (engine) {
        engine->handleEvents(events);
    }
    // Answers 1 even when no engine took the events.
    return 1;
}

bool Pell::channelActive(std::int32_t channel) const noexcept {
    return engine && engine->channelActive(channel);
}

void Pell::selectProgram(std::int32_t program) noexcept {
    // Any number outside 0..programTotal - 1 leaves the current program unchanged.
    if (program >= 0 && program < programTotal) {
        currentProgram = program;
    }
}

void Pell::renameCurrentProgram(const char* name) noexcept {
    KytPlugin::copyBounded(programName, KytPlugin::boundedView(name, kProgramNameSize),
                           sizeof programName);
}

void Pell::copyCurrentProgramName(char* name) noexcept {
    // Writes at most kProgramNameSize bytes into the host's buffer.
    KytPlugin::copyBounded(name, programName, kProgramNameSize);
}

bool Pell::copyProgramNameAt(std::int32_t, std::int32_t index, char* name) noexcept {
    // The index is checked against the engine's bank, not the host's single program.
    if (!engine || index < 0 || index >= PellVoices::kProgramCount) {
        return false;
    }
    VoiceGuard::Holder hold(engine->voiceGuard());
    KytPlugin::copyBounded(name, engine->program(index).nameText(), kProgramNameSize);
    return true;
}

bool Pell::describeOutput(std::int32_t index, PinInfo* info) noexcept {
    if (!info || index < 0 || index >= kOutputCount)
        return false;
    // Labels count from 1: output 0 is "Tarsk 1"; snprintf cuts a label longer than the buffer.
    std::snprintf(info->label, sizeof info->label, "Tarsk %d", index + 1);
    info->flags = kPinIsActive | kPinIsStereo;
    return true;
}

bool Pell::copyEffectName(char* name) noexcept {
    KytPlugin::copyBounded(name, "Tarsk", kNameTextSize);
    return true;
}

bool Pell::copyMakerName(char* name) noexcept {
    KytPlugin::copyBounded(name, "Halvern", kNameTextSize);
    return true;
}

bool Pell::copyProductName(char* name) noexcept {
    KytPlugin::copyBounded(name, "Tarsk Soft Synth", kNameTextSize);
    return true;
}

std::int32_t Pell::makerVersion() noexcept {
    return 0x2000000;
}

std::int32_t Pell::supportsCapability(const char* capability) noexcept {
    // The host's text is read only up to kNameTextSize before it is compared exactly.
    const std::string_view text = KytPlugin::boundedView(capability, kNameTextSize);
    for (std::string_view supported :
         {"sendKytEvents", "sendKytMidiEvent", "receiveKytEvents", "receiveKytMidiEvent"}) {
        if (text == supported)
            return 1;
    }
    // Anything other than the four names listed answers -1.
    return -1;
}

std::int32_t Pell::copyMidiProgramName(std::int32_t, void*) noexcept {
    return 0;
}

std::int32_t Pell::currentMidiProgram(std::int32_t, void*) noexcept {
    return 0;
}

std::int32_t Pell::copyMidiProgramCategory(std::int32_t, void*) noexcept {
    return 0;
}

// A change for one channel is reported once, after which the answer falls back to the shared flag,
// which this class only ever sets.
bool Pell::midiProgramsChanged(std::int32_t channel) noexcept {
    if (!engine || channel < 0 || channel >= kMidiChannels) {
        return false;
    }
    std::int32_t program = 0;
    {
        // The guard covers only the engine read; lastReportedMidiProgram belongs to the
        // user-interface thread and needs no guard.
        VoiceGuard::Holder hold(engine->voiceGuard());
        program = engine->channelProgram(channel);
    }
    if (program != lastReportedMidiProgram[channel]) {
        lastReportedMidiProgram[channel] = program;
        return true;
    }
    return midiProgramsFlag();
}

} // namespace Halvern
