// One plug-in instance: its effect record, the host callback that answers it and, for a plug-in
// loaded from a file, its library.
#include "protocol/host/PluginHost.h"

#include "protocol/host/KytError.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kyt {
namespace {

// Protocol texts are at most 64 bytes; the extra room keeps a careless plug-in inside ours.
constexpr std::size_t kTextBufferSize = 256;

// Counts beyond these are not a real plug-in's, and kyt allocates buffers from them.
constexpr std::int32_t kMaxChannels = 64;
constexpr std::int32_t kMaxProgramsOrParameters = 1 << 20;

// Per thread: callbacks made on a thread inside an UnrecordedCallbacks scope are neither counted
// nor passed to the observer.
thread_local bool callbacksUnrecorded = false;

std::string hex32(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<std::uint32_t>(value));
    return text;
}

// The plug-in's text may be unterminated garbage: the comparison stops at the known name's end.
bool isCapability(const char* text, const char* capability) {
    // The terminator is compared too, so "sendKytEventsX" does not match "sendKytEvents". The
    // comparison stops at the first difference, reading at most the name's length plus one byte.
    return text != nullptr && std::strncmp(text, capability, std::strlen(capability) + 1) == 0;
}

} // namespace

bool hostHasCapability(const char* text) {
    static constexpr std::array<const char*, 2> kCapabilities = {"sendKytEvents",
                                                                 "sendKytMidiEvent"};
    for (const char* capability : kCapabilities)
        if (isCapability(text, capability))
            return true;
    return false;
}

// Only the scope that found the flag clear clears it again, so nested scopes leave it set until
// the outermost one ends.
UnrecordedCallbacks::UnrecordedCallbacks() noexcept : outer_(!callbacksUnrecorded) {
    callbacksUnrecorded = true;
}

UnrecordedCallbacks::~UnrecordedCallbacks() {
    if (outer_)
        callbacksUnrecorded = false;
}

PluginHost::PluginHost(const std::string& path, HostSettings settings)
    : path_(path), sampleRate_(settings.sampleRate), blockSize_(settings.blockSize) {
    // The library object is kept in library_ for as long as the host exists.
    library_.emplace(path);
    EffectRecord* record = make(library_->entry());
    if (record == nullptr)
        throw KytError(path_ + ": KytPluginMain returned no effect record");
    adopt(record);
}

PluginHost::PluginHost(EffectRecord* record, const std::string& name, HostSettings settings)
    : path_(name), sampleRate_(settings.sampleRate), blockSize_(settings.blockSize) {
    if (record == nullptr)
        throw KytError(path_ + ": no effect record");
    adopt(record);
}

// The magic and the dispatch entry are checked before record_ is set, because check dispatches
// through the record. If check throws, close sends reqClose before the exception leaves the
// constructor, where the destructor would not run.
void PluginHost::adopt(EffectRecord* record) {
    if (record->magic != kEffectMagic)
        throw KytError(path_ + ": not a Kyt effect record (magic " + hex32(record->magic) +
                       ", expected " + hex32(kEffectMagic) + ")");
    if (record->dispatchEntry == nullptr)
        throw KytError(path_ + ": the effect record has no dispatch entry");
    record_ = record;
    serve(*record_);
    try {
        check();
    } catch (...) {
        close();
        throw;
    }
}

PluginHost::~PluginHost() {
    close();
}

void PluginHost::check() {
    const EffectRecord& r = *record_;
    if (r.inputCount < 0 || r.inputCount > kMaxChannels || r.outputCount < 0 ||
        r.outputCount > kMaxChannels || r.programCount < 0 ||
        r.programCount > kMaxProgramsOrParameters || r.parameterCount < 0 ||
        r.parameterCount > kMaxProgramsOrParameters)
        throw KytError(path_ + ": implausible counts in the effect record (" +
                       std::to_string(r.inputCount) + " inputs, " + std::to_string(r.outputCount) +
                       " outputs, " + std::to_string(r.programCount) + " programs, " +
                       std::to_string(r.parameterCount) + " parameters)");
    // The reply to reqInterfaceVersion must not be 0.
    if (dispatch(reqInterfaceVersion) == 0)
        throw KytError(path_ + ": the plug-in answers interface version 0, so it does not speak "
                               "this Kyt protocol");
}

// Clearing record_ makes a second call do nothing.
void PluginHost::close() noexcept {
    if (record_ == nullptr)
        return;
    record_->dispatchEntry(record_, reqClose, 0, 0, nullptr, 0.0f);
    record_ = nullptr; // the record died with the effect
}

// Order: open, then the sample rate, then the block size.
void PluginHost::open() {
    dispatch(reqOpen);
    dispatch(reqSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate_));
    dispatch(reqBlockSize, 0, blockSize_.load());
}

void PluginHost::changeBlockSize(std::uint32_t frames) {
    // The store comes before the dispatch, so a hostBlockSize callback made during the request
    // already sees the new size.
    blockSize_.store(frames);
    dispatch(reqBlockSize, 0, frames);
}

std::intptr_t PluginHost::dispatch(std::int32_t request, std::int32_t index, std::intptr_t value,
                                   void* ptr, float opt) {
    return record_->dispatchEntry(record_, request, index, value, ptr, opt);
}

std::string PluginHost::text(std::int32_t request, std::int32_t index, std::intptr_t value) {
    std::array<char, kTextBufferSize> buffer{};
    dispatch(request, index, value, buffer.data());
    // The last byte is forced to zero, so an unterminated reply is cut at 255 characters.
    buffer.back() = '\0';
    return buffer.data();
}

std::optional<std::string> PluginHost::answeredText(std::int32_t request, std::int32_t index,
                                                    std::intptr_t value) {
    // Pin descriptions (33, 34) carry their label at the start, so one buffer serves all.
    alignas(PinInfo) std::array<char, kTextBufferSize> buffer{};
    static_assert(sizeof(PinInfo) <= kTextBufferSize);
    // A reply of 0 means the plug-in has no answer, and the buffer is then ignored.
    if (dispatch(request, index, value, buffer.data()) == 0)
        return std::nullopt;
    buffer.back() = '\0';
    return std::string(buffer.data());
}

// When the entry is missing, a write does nothing and a read returns 0.
void PluginHost::writeParameter(std::int32_t index, float value) {
    if (record_->parameterWriteEntry != nullptr)
        record_->parameterWriteEntry(record_, index, value);
}

float PluginHost::readParameter(std::int32_t index) {
    return record_->parameterReadEntry != nullptr ? record_->parameterReadEntry(record_, index)
                                                  : 0.0f;
}

void PluginHost::render(float** inputs, float** outputs, std::int32_t frames) {
    record_->replacingEntry(record_, inputs, outputs, frames);
}

std::string PluginHost::displayName() {
    std::string name = text(reqEffectName);
    // An empty name falls back to the file name, so "/x/y/Synth.so" becomes "Synth.so".
    return name.empty() ? std::filesystem::path(path_).filename().string() : name;
}

std::intptr_t PluginHost::answerRequest(std::int32_t request, std::int32_t index,
                                        std::intptr_t value, void* ptr, float opt) noexcept {
    // The observer and the window are each loaded once, so one call works with a single value even
    // if another thread swaps them.
    const bool recorded = !callbacksUnrecorded;
    ChangeObserver* const observer = recorded ? changeObserver_.load() : nullptr;
    EditorWindowHost* const window = editorWindow_.load();
    if (recorded)
        activity_.countRequest(request);
    switch (request) {
    case hostParameterChanged:
        if (recorded)
            activity_.recordParameterChange(index, opt);
        if (observer)
            observer->parameterChanged(index, opt);
        return 0;
    case hostVersion:
        return kHostProtocolVersion;
    case hostWantEvents:
        return 1;
    case hostSampleRate:
        return sampleRate_;
    case hostBlockSize:
        return blockSize_.load();
    case hostCapability: {
        const char* text = static_cast<const char*>(ptr);
        // "sizeWindow" is claimed only while an editor window is attached.
        return hostHasCapability(text) || (window != nullptr && isCapability(text, "sizeWindow"))
                   ? 1
                   : 0;
    }
    case hostResizeEditor:
        // Width in index, height in value.
        // Only the interface thread may touch the window.
        return recorded && window != nullptr && value >= 1 && value <= INT32_MAX &&
                       window->resizeEditorWindow(index, static_cast<std::int32_t>(value))
                   ? 1
                   : 0;
    case hostEditBegin:
    case hostEditEnd:
        if (recorded)
            activity_.recordEditGesture(index, request == hostEditBegin);
        if (observer)
            observer->editGesture(index, request == hostEditBegin);
        // Edit gestures always answer 1, and every request not listed here answers 0.
        return 1;
    default:
        return 0;
    }
}

} // namespace kyt
