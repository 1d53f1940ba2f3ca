// Tarsk's parameters towards the host and the editor: the host index scheme, titles, the
// editor's path with its reports to the host, and program renaming.
#include "synth/plugin/Pell.h"

#include "protocol/BoundedText.h"

#include <cmath>

namespace Halvern {
namespace {

// True for 0..kParameterCount - 1, the 16 channels' program parameters laid end to end.
bool isHostIndex(std::int32_t index) {
    return index >= 0 && index < Pell::kParameterCount;
}

} // namespace

void Pell::writeParameter(std::int32_t index, float value) noexcept {
    if (!engine || !isHostIndex(index)) {
        return;
    }
    {
        VoiceGuard::Holder hold(engine->voiceGuard());
        // Splits the host index into channel and id: with P program parameters, index 2 * P + 5 is
        // channel 2, id 5.
        engine->setChannelParameter(index / kProgramParameterCount, index % kProgramParameterCount,
                                    value);
    }
    // Set after the guard is released; the editor polls it through takeParametersChanged.
    noteParametersChanged();
}

float Pell::readParameter(std::int32_t index) noexcept {
    if (!engine || !isHostIndex(index)) {
        return 0.0f;
    }
    VoiceGuard::Holder hold(engine->voiceGuard());
    // The holder lives until the value has been read, so the read cannot interleave with a render
    // pass.
    return engine->channelParameter(index / kProgramParameterCount, index % kProgramParameterCount);
}

void Pell::writeParameterAndNotify(std::int32_t id, float value) noexcept {
    if (!engine) {
        return;
    }
    float channelValue = 0.0f;
    {
        VoiceGuard::Holder hold(engine->voiceGuard());
        engine->setEditorParameter(id, value);
        // The current channel is read in the same guarded step as the write, so it already
        // reflects an id that changes the channel itself.
        channelValue = engine->editorParameter(ParameterId::currentChannel);
    }
    noteParametersChanged();
    // The host records the value as the editor sent it; a refused NaN is not reported.
    if (callback && id >= 0 && id < kProgramParameterCount && !std::isnan(value)) {
        const std::int32_t channel =
            steppedValue(channelValue, lastPosition(ParameterId::currentChannel));
        sendToHost(hostParameterChanged, id + kProgramParameterCount * channel, 0, nullptr, value);
    }
}

// Every index answers the table's text, host indices or not.
void Pell::copyParameterUnit(std::int32_t index, char* text) noexcept {
    KytPlugin::copyBounded(text, parameterUnit(index % kProgramParameterCount), kParameterTextSize);
}

void Pell::copyParameterValueText(std::int32_t index, char* text) noexcept {
    // readParameter answers 0 for an index that is not a host index, so such an index shows the
    // text for 0.
    KytPlugin::copyBounded(text,
                           parameterValueText(index % kProgramParameterCount, readParameter(index)),
                           kParameterTextSize);
}

void Pell::copyParameterTitle(std::int32_t index, char* text) noexcept {
    // Any index outside the host range gets an empty title.
    KytPlugin::copyBounded(
        text, isHostIndex(index) ? kProgramParameters[index % kProgramParameterCount].title : "",
        kParameterTextSize);
}

void Pell::applyEditorValue(std::int32_t id, float value) noexcept {
    if (!engine) {
        return;
    }
    {
        VoiceGuard::Holder hold(engine->voiceGuard());
        // Same write as writeParameterAndNotify, but nothing is sent to the host.
        engine->setEditorParameter(id, value);
    }
    noteParametersChanged();
}

float Pell::editorValue(std::int32_t id) noexcept {
    if (!engine) {
        return 0.0f;
    }
    VoiceGuard::Holder hold(engine->voiceGuard());
    return engine->editorParameter(id);
}

void Pell::renameProgram(std::int32_t index, const char* text) noexcept {
    if (!engine || text == nullptr) {
        return;
    }
    VoiceGuard::Holder hold(engine->voiceGuard());
    // The text is bounded to kProgramNameSize before the engine sees it.
    engine->renameProgram(index, KytPlugin::boundedView(text, kProgramNameSize));
}

} // namespace Halvern
