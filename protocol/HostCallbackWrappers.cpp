// Requests an effect sends to its host. Each checks for a callback (answering a fixed default
// without one), sends its arguments and converts the host's pointer-sized answer.
#include "protocol/AudioEffectX.h"

namespace {

// Host answers are pointer-sized, and this keeps only their low 32 bits for the integer queries.
std::int32_t asInt32(std::intptr_t answer) {
    return static_cast<std::int32_t>(answer);
}
// Gives back the pointer the host returned inside its integer answer.
void* asPointer(std::intptr_t answer) {
    return reinterpret_cast<void*>(answer);
}

} // namespace

// writeParameter runs first, so the effect's own value changes even without a host; the index
// travels in index and the new value in the float argument.
void AudioEffect::writeParameterAndNotify(std::int32_t index, float value) noexcept {
    writeParameter(index, value);
    if (callback)
        sendToHost(hostParameterChanged, index, 0, nullptr, value);
}

std::int32_t AudioEffect::askHostVersion() noexcept {
    // Both a missing callback and a host answer of 0 end up as 1; a host answering 2400 gives
    // 2400.
    const std::int32_t version = callback ? asInt32(sendToHost(hostVersion)) : 0;
    return version != 0 ? version : 1;
}

std::int32_t AudioEffect::askHostCurrentId() noexcept {
    return callback ? asInt32(sendToHost(hostCurrentId)) : 0;
}

void AudioEffect::giveHostIdle() noexcept {
    if (callback)
        sendToHost(hostIdle);
}

bool AudioEffect::askInputWired(std::int32_t n) noexcept {
    // The pin number goes in index and the direction in value (0 input, 1 output); a host answer
    // of 0 is read as wired and any other answer as not wired.
    return callback ? sendToHost(hostPinWired, n, 0) == 0 : true;
}

bool AudioEffect::askOutputWired(std::int32_t n) noexcept {
    return callback ? sendToHost(hostPinWired, n, 1) == 0 : true;
}

bool AudioEffectX::notifyEditBegin(std::int32_t index) noexcept {
    // This answers false both when there is no callback and when the host answers 0; the same
    // pattern holds for every bool wrapper below.
    return callback && sendToHost(hostEditBegin, index) != 0;
}

bool AudioEffectX::notifyEditEnd(std::int32_t index) noexcept {
    return callback && sendToHost(hostEditEnd, index) != 0;
}

bool AudioEffectX::notifyIoChanged() noexcept {
    return callback && sendToHost(hostIoChanged) != 0;
}

float AudioEffectX::refreshSampleRate() noexcept {
    if (callback) {
        // The host's answer is taken as a whole-number rate. 48000 stores 48000.0, while 0 or a
        // negative answer keeps the stored rate (44100 unless it was set otherwise).
        const std::intptr_t rate = sendToHost(hostSampleRate);
        if (rate > 0)
            sampleRate = static_cast<float>(rate);
    }
    return sampleRate;
}

std::int32_t AudioEffectX::refreshBlockSize() noexcept {
    if (callback) {
        // The answer is narrowed before the positivity check, so only its low 32 bits decide
        // whether it replaces blockSize.
        const std::int32_t frames = asInt32(sendToHost(hostBlockSize));
        if (frames > 0)
            blockSize = frames;
    }
    return blockSize;
}

std::int32_t AudioEffectX::askInputLatency() noexcept {
    return callback ? asInt32(sendToHost(hostInputLatency)) : 0;
}

std::int32_t AudioEffectX::askOutputLatency() noexcept {
    return callback ? asInt32(sendToHost(hostOutputLatency)) : 0;
}

void* AudioEffectX::askTransportInfo(std::int32_t mask) noexcept {
    // The mask travels in value, and the host's pointer answer is handed back as it came.
    return callback ? asPointer(sendToHost(hostTransportInfo, 0, mask)) : nullptr;
}

std::int32_t AudioEffectX::askProcessLevel() noexcept {
    return callback ? asInt32(sendToHost(hostProcessLevel)) : 0;
}

std::int32_t AudioEffectX::askAutomationMode() noexcept {
    return callback ? asInt32(sendToHost(hostAutomationMode)) : 0;
}

bool AudioEffectX::askHostMakerName(char* name) noexcept {
    // The buffer goes to the host as ptr; nothing here checks its size or that it is not null.
    return callback && sendToHost(hostMakerName, 0, 0, name) != 0;
}

bool AudioEffectX::askHostProductName(char* name) noexcept {
    return callback && sendToHost(hostProductName, 0, 0, name) != 0;
}

std::int32_t AudioEffectX::askHostMakerVersion() noexcept {
    return callback ? asInt32(sendToHost(hostMakerVersion)) : 0;
}

std::intptr_t AudioEffectX::askHostVendorExtension(std::int32_t index, std::intptr_t value,
                                                   void* ptr, float opt) noexcept {
    return callback ? sendToHost(hostVendorExtension, index, value, ptr, opt) : 0;
}

bool AudioEffectX::askHostCapability(const char* capability) noexcept {
    // The const_cast only fits the callback's void* parameter; the wrapper itself does not write
    // through it.
    return callback && sendToHost(hostCapability, 0, 0, const_cast<char*>(capability)) != 0;
}

std::int32_t AudioEffectX::askHostLanguage() noexcept {
    return callback ? asInt32(sendToHost(hostLanguage)) : 0;
}

void* AudioEffectX::askHostDirectory() noexcept {
    return callback ? asPointer(sendToHost(hostDirectory)) : nullptr;
}

bool AudioEffectX::requestDisplayRefresh() noexcept {
    return callback && sendToHost(hostRefreshDisplay) != 0;
}

bool AudioEffectX::requestEditorResize(std::int32_t width, std::int32_t height) noexcept {
    return callback && sendToHost(hostResizeEditor, width, height) != 0;
}

bool AudioEffectX::openHostFileDialog(void* dialog) noexcept {
    // A null dialog answers false without contacting the host.
    return callback && dialog && sendToHost(hostOpenFileDialog, 0, 0, dialog) != 0;
}

bool AudioEffectX::closeHostFileDialog(void* dialog) noexcept {
    return callback && dialog && sendToHost(hostCloseFileDialog, 0, 0, dialog) != 0;
}

bool AudioEffectX::hostOfflineRead(void* task, std::int32_t option, bool readSource) noexcept {
    // The CallbackRequest:: qualification is needed because, inside this member, the bare name
    // hostOfflineRead would mean the member function, not the request. readSource travels as index
    // 1 or 0, option in value and the task in ptr.
    return callback &&
           sendToHost(CallbackRequest::hostOfflineRead, readSource ? 1 : 0, option, task) != 0;
}

bool AudioEffectX::hostOfflineWrite(void* task, std::int32_t option) noexcept {
    return callback && sendToHost(CallbackRequest::hostOfflineWrite, 0, option, task) != 0;
}

bool AudioEffectX::hostOfflineStart(void* files, std::int32_t fileCount,
                                    std::int32_t newFileCount) noexcept {
    // The counts arrive in the opposite order to the parameters: newFileCount goes in index and
    // fileCount in value.
    return callback &&
           sendToHost(CallbackRequest::hostOfflineStart, newFileCount, fileCount, files) != 0;
}

bool AudioEffectX::hostOfflinePass() noexcept {
    return callback && sendToHost(CallbackRequest::hostOfflinePass) != 0;
}

bool AudioEffectX::hostOfflineMetaPass() noexcept {
    return callback && sendToHost(CallbackRequest::hostOfflineMetaPass) != 0;
}

void AudioEffectX::requestEventDelivery(std::int32_t kind) noexcept {
    // The kind travels in value; activateAudio passes 1.
    if (callback)
        sendToHost(hostWantEvents, 0, kind);
}

std::int32_t AudioEffectX::askTempoAt(std::int32_t frame) noexcept {
    // The frame position travels in value, not index.
    return callback ? asInt32(sendToHost(hostTempoAt, 0, frame)) : 0;
}

std::int32_t AudioEffectX::askAutomatableCount() noexcept {
    return callback ? asInt32(sendToHost(hostAutomatableCount)) : 0;
}

std::int32_t AudioEffectX::askParameterQuantization() noexcept {
    return callback ? asInt32(sendToHost(hostParameterQuantization)) : 0;
}

bool AudioEffectX::requestIdleCalls() noexcept {
    return callback && sendToHost(hostWantIdleCalls) != 0;
}

EffectRecord* AudioEffectX::askPreviousPlugin(std::int32_t) noexcept {
    return callback ? static_cast<EffectRecord*>(asPointer(sendToHost(hostPreviousPlugin)))
                    : nullptr;
}

EffectRecord* AudioEffectX::askNextPlugin(std::int32_t) noexcept {
    return callback ? static_cast<EffectRecord*>(asPointer(sendToHost(hostNextPlugin))) : nullptr;
}

std::int32_t AudioEffectX::askHostRenderMode() noexcept {
    return callback ? asInt32(sendToHost(hostRenderMode)) : 0;
}

void AudioEffectX::requestOutputSampleRate(float rate) noexcept {
    // The rate travels in the float argument, with every other argument zero.
    if (callback)
        sendToHost(hostOutputSampleRate, 0, 0, nullptr, rate);
}

ChannelLayout* AudioEffectX::askHostInputLayout() noexcept {
    // The answer is reinterpreted as a layout pointer; without a callback the result is null.
    return callback ? static_cast<ChannelLayout*>(asPointer(sendToHost(hostInputLayout))) : nullptr;
}

ChannelLayout* AudioEffectX::askHostOutputLayout() noexcept {
    return callback ? static_cast<ChannelLayout*>(asPointer(sendToHost(hostOutputLayout)))
                    : nullptr;
}

void* AudioEffectX::openHostWindow(void* window) noexcept {
    return callback ? asPointer(sendToHost(hostOpenWindow, 0, 0, window)) : nullptr;
}

bool AudioEffectX::closeHostWindow(void* window) noexcept {
    return callback && sendToHost(hostCloseWindow, 0, 0, window) != 0;
}

bool AudioEffectX::askHostStateFile(void* file) noexcept {
    // A null file answers false without contacting the host.
    return callback && file && sendToHost(hostStateFile, 0, 0, file) != 0;
}
