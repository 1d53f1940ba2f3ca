// Effect base: record set-up, requests 0..24 and the base defaults that write texts.
#include "protocol/AudioEffect.h"

#include "protocol/AEffEditor.h"
#include "protocol/BoundedText.h"
#include "protocol/RecordEntries.h"
#include "protocol/TextFormat.h"

#include <cstring>

namespace {

constexpr std::int32_t kNoEffectId = 0x4E6F4566;      // 'NoEf'
constexpr std::intptr_t kIdentifyAnswer = 0x4E764566; // 'NvEf'

std::intptr_t answer(bool yes) {
    return yes ? 1 : 0;
}

} // namespace

AudioEffect::AudioEffect(HostCallback hostCallback, std::int32_t programs,
                         std::int32_t parameters) noexcept
    : callback(hostCallback), programTotal(programs), parameterTotal(parameters) {
    // Zeroing first means every record field not set below reads 0.
    std::memset(&record, 0, sizeof record);
    record.magic = kEffectMagic;
    record.dispatchEntry = RecordEntries::dispatch;
    record.accumulateEntry = RecordEntries::renderAccumulating;
    record.parameterWriteEntry = RecordEntries::writeParameter;
    record.parameterReadEntry = RecordEntries::readParameter;
    record.replacingEntry = RecordEntries::renderReplacing;
    record.doubleEntry = RecordEntries::renderReplacingDouble;
    record.programCount = programs;
    record.parameterCount = parameters;
    record.inputCount = 1;
    record.outputCount = 2;
    record.rateRatio = 1.0f;
    // The static record entries reach this instance through effectObject.
    record.effectObject = this;
    record.uniqueId = kNoEffectId;
    record.effectVersion = 1;
    // Not the virtual: no derived part exists yet while the base is being built.
    setFlag(kFlagReplacingRender, true);
}

AudioEffect::~AudioEffect() = default;

void AudioEffect::attachEditor(AEffEditor* newEditor) noexcept {
    // reset replaces any earlier editor, and the editor flag tracks whether one is now present.
    editor.reset(newEditor);
    setFlag(kFlagHasEditor, newEditor != nullptr);
}

std::intptr_t AudioEffect::handleHostRequest(std::int32_t request, std::int32_t index,
                                             std::intptr_t value, void* ptr, float opt) noexcept {
    // A null pointer where a request needs a text or a place to write is answered 0 without
    // calling anything, so no operation has to guard against it.
    auto* text = static_cast<char*>(ptr);
    // Any request not listed here answers 0.
    switch (request) {
    case reqOpen:
        onInstanceOpened();
        return 0;
    case reqClose:
        onInstanceClosing();
        return 0;
    case reqSelectProgram:
        // Out-of-range numbers are ignored; with 128 programs, a value of 128 changes nothing.
        if (value >= 0 && value < programTotal)
            selectProgram(static_cast<std::int32_t>(value));
        return 0;
    case reqCurrentProgram:
        return currentProgramIndex();
    case reqRenameProgram:
        if (text)
            renameCurrentProgram(text);
        return 0;
    case reqProgramName:
        if (text)
            copyCurrentProgramName(text);
        return 0;
    case reqParameterUnit:
        if (text)
            copyParameterUnit(index, text);
        return 0;
    case reqParameterValueText:
        if (text)
            copyParameterValueText(index, text);
        return 0;
    case reqParameterTitle:
        if (text)
            copyParameterTitle(index, text);
        return 0;
    case reqSampleRate:
        changeSampleRate(opt);
        return 0;
    case reqBlockSize:
        changeMaxBlockSize(static_cast<std::int32_t>(value));
        return 0;
    case reqAudioActive:
        // Only 0 deactivates; any other value activates.
        if (value == 0)
            deactivateAudio();
        else
            activateAudio();
        return 0;
    case reqEditorRect:
        // Answers 1 only when an editor exists, ptr is non-null, and the editor reports a size.
        return answer(editor && ptr && editor->editorRect(static_cast<EditorRect**>(ptr)));
    case reqEditorOpen:
        // ptr is handed on even when null, since the editor decides what a missing parent means.
        return answer(editor && editor->openEditor(ptr));
    case reqEditorClose:
        if (editor)
            editor->closeEditor();
        return 0;
    case reqEditorIdle:
        if (editor)
            editor->idleEditor();
        return 0;
    case reqIdentify:
        return kIdentifyAnswer;
    case reqGetStateBlock:
        // Whatever exportStateBlock returns is the answer; index only becomes its bool argument.
        return ptr ? exportStateBlock(static_cast<void**>(ptr), index != 0) : 0;
    case reqSetStateBlock:
        return ptr ? importStateBlock(ptr, static_cast<std::int32_t>(value), index != 0) : 0;
    default:
        return 0;
    }
}

void AudioEffect::copyCurrentProgramName(char* name) noexcept {
    // Base defaults write empty texts, bounded by the size of the host's buffer.
    KytPlugin::copyBounded(name, "", kProgramNameSize);
}

void AudioEffect::copyParameterUnit(std::int32_t, char* text) noexcept {
    KytPlugin::copyBounded(text, "", kParameterTextSize);
}

void AudioEffect::copyParameterValueText(std::int32_t, char* text) noexcept {
    KytPlugin::copyBounded(text, "", kParameterTextSize);
}

void AudioEffect::copyParameterTitle(std::int32_t, char* text) noexcept {
    KytPlugin::copyBounded(text, "", kParameterTextSize);
}

void AudioEffect::formatDecibels(float gain, char* text, std::int32_t maxLen) noexcept {
    // These format helpers are thin member forwards to the KytPlugin functions of the same names.
    KytPlugin::formatDecibels(gain, text, maxLen);
}

void AudioEffect::formatFramesAsHertz(std::int32_t frames, char* text,
                                      std::int32_t maxLen) noexcept {
    // 0 frames shows as 0 instead of dividing by zero; at 44100 Hz, 441 frames shows 100.
    KytPlugin::formatFloat(frames == 0 ? 0.0f : sampleRate / static_cast<float>(frames), text,
                           maxLen);
}

void AudioEffect::formatFramesAsMilliseconds(std::int32_t frames, char* text,
                                             std::int32_t maxLen) noexcept {
    // At 44100 Hz, 441 frames shows 10.
    KytPlugin::formatFloat(static_cast<float>(frames) * 1000.0f / sampleRate, text, maxLen);
}

void AudioEffect::formatFloat(float value, char* text, std::int32_t maxLen) noexcept {
    KytPlugin::formatFloat(value, text, maxLen);
}

void AudioEffect::formatInteger(std::int32_t value, char* text, std::int32_t maxLen) noexcept {
    KytPlugin::formatInteger(value, text, maxLen);
}
