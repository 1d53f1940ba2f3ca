// One plug-in instance: its effect record, the host callback that answers it and, for a plug-in
// loaded from a file, its library. Requests go through dispatch(); the record is closed when the
// host goes.
#pragma once

#include "protocol/KytProtocol.h"
#include "protocol/host/CallbackHost.h"
#include "protocol/host/EditorWindowHost.h"
#include "protocol/host/HostActivity.h"
#include "protocol/host/PluginLibrary.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace kyt {

// Told of each parameter change and edit gesture as the plug-in reports it, on the thread the
// plug-in reports from (never an unrecorded one, see UnrecordedCallbacks). Must not call the
// plug-in back.
class ChangeObserver {
public:
    virtual ~ChangeObserver() = default;
    virtual void parameterChanged(std::int32_t index, float value) = 0;
    virtual void editGesture(std::int32_t index, bool begins) = 0;
};

struct HostSettings {
    std::uint32_t sampleRate = 48000; // Hz
    std::uint32_t blockSize = 512;    // largest frame count of one render call
};

class PluginHost : public CallbackHost {
public:
    // Loads the library, creates the effect and checks its record. Throws KytError with one
    // line naming the path and the fault.
    PluginHost(const std::string& path, HostSettings settings);
    // Drives an effect made in this process with CallbackHost::callback (a tool or test that
    // builds an instrument directly); name stands for the path in messages. Checks the record
    // as a loaded one; throws KytError.
    PluginHost(EffectRecord* record, const std::string& name, HostSettings settings);
    // Closes the effect (request 1), then unloads the library if there is one.
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Request 0 (open), then the sample rate (10) and the largest block size (11).
    void open();
    // A new largest block size (request 11), also answered from now on when the plug-in asks.
    // Only while audio is off (request 12), as the protocol requires.
    void changeBlockSize(std::uint32_t frames);

    std::intptr_t dispatch(std::int32_t request, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f);

    // A text request (names, titles, units, value texts). The plug-in writes into a zeroed
    // buffer larger than the protocol's texts, and the result is cut at the buffer's end.
    [[nodiscard]] std::string text(std::int32_t request, std::int32_t index = 0,
                                   std::intptr_t value = 0);
    // The same for requests that answer whether they wrote anything (29, 33, 34).
    [[nodiscard]] std::optional<std::string>
    answeredText(std::int32_t request, std::int32_t index = 0, std::intptr_t value = 0);

    void writeParameter(std::int32_t index, float value);
    [[nodiscard]] float readParameter(std::int32_t index);
    void render(float** inputs, float** outputs, std::int32_t frames);

    [[nodiscard]] const EffectRecord& record() const { return *record_; }
    [[nodiscard]] bool hasFlag(EffectFlags flag) const { return (record_->flags & flag) != 0; }
    [[nodiscard]] const std::string& path() const { return path_; }
    // The effect's own name, or the file name when it gives none: for messages.
    [[nodiscard]] std::string displayName();
    [[nodiscard]] const HostActivity& activity() const { return activity_; }

    // The window of the open editor, or null. While one is set the plug-in may resize it
    // (callback 15) and hears yes to "sizeWindow".
    void setEditorWindow(EditorWindowHost* window) { editorWindow_.store(window); }
    // Null stops the reports.
    void setChangeObserver(ChangeObserver* observer) { changeObserver_.store(observer); }

private:
    std::intptr_t answerRequest(std::int32_t request, std::int32_t index, std::intptr_t value,
                                void* ptr, float opt) noexcept override;
    void adopt(EffectRecord* record);
    void check();
    void close() noexcept;

    std::string path_;
    std::uint32_t sampleRate_;
    // What the callback reads may be set on another thread than the one calling back.
    std::atomic<std::uint32_t> blockSize_;
    HostActivity activity_;
    std::optional<PluginLibrary> library_;
    EffectRecord* record_ = nullptr;
    std::atomic<EditorWindowHost*> editorWindow_ = nullptr;
    std::atomic<ChangeObserver*> changeObserver_ = nullptr;
};

// While one lives, callbacks on its thread are answered but neither recorded in the activity nor
// reported to the change observer: for threads other than the user interface's (an audio
// thread, a server's notification thread), where recording would race with the interface's own
// and an observer may print.
class UnrecordedCallbacks {
public:
    UnrecordedCallbacks() noexcept;
    ~UnrecordedCallbacks();
    UnrecordedCallbacks(const UnrecordedCallbacks&) = delete;
    UnrecordedCallbacks& operator=(const UnrecordedCallbacks&) = delete;

private:
    bool outer_;
};

// The capability texts kyt answers yes to (callback request 37) whether or not an editor is open.
[[nodiscard]] bool hostHasCapability(const char* text);

} // namespace kyt
