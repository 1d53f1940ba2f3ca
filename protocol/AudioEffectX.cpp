// Requests 25..79 and the extended base's defaults that do more than answer a constant.
#include "protocol/AudioEffectX.h"

#include "protocol/AEffEditor.h"
#include "protocol/ChannelLayouts.h"

namespace {

// Every bool-returning operation in the switch below goes through this, so the host only ever sees
// 1 or 0 for them, whatever the override returns.
std::intptr_t answer(bool yes) {
    return yes ? 1 : 0;
}

// The float argument of the key requests carries the modifier bits; out-of-range values
// (including NaN) carry none.
std::uint8_t modifiersFrom(float opt) {
    // The test is written as a negated "inside the range" check so that NaN, for which every
    // comparison is false, also takes the early return; casting an out-of-range or NaN float to
    // int32 is undefined behaviour. For example, opt 3.0 gives modifiers 3, while 1e10 gives 0.
    if (!(opt > -2147483648.0f && opt < 2147483648.0f))
        return 0;
    // Keeps only the low eight bits of the integer part: opt 261.0 becomes 261 & 0xFF = 5.
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(opt) & 0xFF);
}

// Fills the key record in field order: index passes through unchanged, value is cut to its low
// byte (0x1FF gives 0xFF), and opt goes through modifiersFrom.
EditorKeyCode keyCodeFrom(std::int32_t index, std::intptr_t value, float opt) {
    return {index, static_cast<std::uint8_t>(value & 0xFF), modifiersFrom(opt)};
}

} // namespace

// Any request number not listed here falls through to AudioEffect's handler, so requests 0..24 and
// unknown numbers keep their base answers.
std::intptr_t AudioEffectX::handleHostRequest(std::int32_t request, std::int32_t index,
                                              std::intptr_t value, void* ptr, float opt) noexcept {
    // As in AudioEffect: a text or record pointer that an operation reads or writes must not
    // be null; such a request answers 0 and calls nothing.
    auto* text = static_cast<char*>(ptr);
    // value is narrowed once for the requests that carry a count, category, kind or setting in it;
    // the layout requests and the vendor extension use the full pointer-sized value instead.
    const auto number = static_cast<std::int32_t>(value);
    switch (request) {
    case reqEvents:
        // The override's own answer is passed on unchanged rather than squeezed to 0 or 1.
        return ptr ? consumeEvents(static_cast<EventList*>(ptr)) : 0;
    case reqParameterAutomatable:
        return answer(parameterAutomatable(index));
    case reqParseParameterText:
        return answer(parseParameterText(index, text));
    case reqProgramNameAt:
        // number is the category and index the program; the text check comes first so a null
        // buffer answers 0 without calling the override.
        return answer(text && copyProgramNameAt(number, index, text));
    case reqInputInfo:
        return answer(ptr && describeInput(index, static_cast<PinInfo*>(ptr)));
    case reqOutputInfo:
        return answer(ptr && describeOutput(index, static_cast<PinInfo*>(ptr)));
    case reqCategory:
        return pluginCategory();
    case reqOfflineNotice:
        // A nonzero index is read as the start of the notice and passed on as the bool.
        return answer(offlineFilesNotice(ptr, number, index != 0));
    case reqOfflinePrepare:
        return answer(offlinePrepareTasks(ptr, number));
    case reqOfflineRun:
        return answer(offlineRunTasks(ptr, number));
    case reqVariableIo:
        return answer(renderVariableIo(ptr));
    case reqSetChannelLayouts:
        // The input layout pointer arrives in the integer argument and the output layout in ptr,
        // so value is reinterpreted as a pointer.
        return answer(acceptChannelLayouts(reinterpret_cast<ChannelLayout*>(value),
                                           static_cast<ChannelLayout*>(ptr)));
    case reqBypass:
        return answer(changeBypass(value != 0));
    case reqEffectName:
        return answer(text && copyEffectName(text));
    case reqMakerName:
        return answer(text && copyMakerName(text));
    case reqProductName:
        return answer(text && copyProductName(text));
    case reqMakerVersion:
        return makerVersion();
    case reqVendorExtension:
        return vendorExtension(index, value, ptr, opt);
    case reqCapability:
        // The three-valued answer (1, -1 or 0) is returned as is, so the host can tell "not
        // supported" from "no opinion".
        return text ? supportsCapability(text) : 0;
    case reqTailLength:
        return tailLength();
    case reqParameterInfo:
        return answer(describeParameter(index, ptr));
    case reqInterfaceVersion:
        return interfaceVersion();
    case reqEditorKeyDown:
        // With no editor attached, the key and knob-mode requests answer 0 without calling
        // anything.
        return answer(editor && editor->keyPressed(keyCodeFrom(index, value, opt)));
    case reqEditorKeyUp:
        return answer(editor && editor->keyReleased(keyCodeFrom(index, value, opt)));
    case reqEditorKnobMode:
        return answer(editor && editor->requestKnobMode(number));
    case reqMidiProgramName:
        // These MIDI program queries return the override's number directly, so the default -1 of
        // currentMidiProgram reaches the host.
        return copyMidiProgramName(index, ptr);
    case reqCurrentMidiProgram:
        return currentMidiProgram(index, ptr);
    case reqMidiProgramCategory:
        return copyMidiProgramCategory(index, ptr);
    case reqMidiProgramsChanged:
        return answer(midiProgramsChanged(index));
    case reqMidiKeyName:
        return answer(copyMidiKeyName(index, ptr));
    case reqProgramLoadStart:
        return answer(programLoadStarting());
    case reqProgramLoadEnd:
        return answer(programLoadFinished());
    case reqGetChannelLayouts:
        // As with request 42, the input slot travels in value and the output slot in ptr, here as
        // pointers to pointers.
        return answer(reportChannelLayouts(reinterpret_cast<ChannelLayout**>(value),
                                           static_cast<ChannelLayout**>(ptr)));
    case reqNextSubPlugin:
        return text ? nextSubPluginName(text) : 0;
    case reqProcessingStart:
        return processingStarts();
    case reqProcessingStop:
        return processingStops();
    case reqTotalFrames:
        // number is the announced frame count; the default echoes it straight back.
        return announceTotalFrames(number);
    case reqPanLaw:
        return answer(changePanLaw(number, opt));
    case reqBankImportStart:
        return bankImportStarting(ptr);
    case reqProgramImportStart:
        return programImportStarting(ptr);
    case reqSamplePrecision:
        return answer(changeSamplePrecision(number));
    case reqMidiInputChannels:
        return midiInputChannelCount();
    case reqMidiOutputChannels:
        return midiOutputChannelCount();
    default:
        return AudioEffect::handleHostRequest(request, index, value, ptr, opt);
    }
}

// Event delivery is requested only when the instrument flag is set or supportsCapability answers
// exactly 1; an answer of 0 or -1 from a non-instrument returns without asking.
void AudioEffectX::activateAudio() noexcept {
    if (!(record.flags & kFlagInstrument) && supportsCapability("receiveKytMidiEvent") != 1)
        return;
    requestEventDelivery(1);
}

// The default stores null in each slot it is given, so the host finds null rather than whatever
// the slots held, and answers false.
bool AudioEffectX::reportChannelLayouts(ChannelLayout** inputs, ChannelLayout** outputs) noexcept {
    if (inputs)
        *inputs = nullptr;
    if (outputs)
        *outputs = nullptr;
    return false;
}

std::int32_t AudioEffectX::pluginCategory() noexcept {
    // Effects whose instrument flag is clear report category 0.
    constexpr std::int32_t kCategoryInstrument = 2;
    return (record.flags & kFlagInstrument) ? kCategoryInstrument : 0;
}

// These four virtual wrappers forward to the KytPlugin free functions so that a subclass can
// override them; allocating first frees whatever the slot held.
bool AudioEffectX::allocateChannelLayout(ChannelLayout** slot, std::int32_t count) noexcept {
    return KytPlugin::allocateChannelLayout(slot, count);
}

bool AudioEffectX::releaseChannelLayout(ChannelLayout** slot) noexcept {
    return KytPlugin::releaseChannelLayout(slot);
}

bool AudioEffectX::copyChannelDescriptor(ChannelDescriptor* to,
                                         const ChannelDescriptor* from) noexcept {
    return KytPlugin::copyChannelDescriptor(to, from);
}

bool AudioEffectX::copyChannelLayout(ChannelLayout** to, const ChannelLayout* from) noexcept {
    return KytPlugin::copyChannelLayout(to, from);
}
