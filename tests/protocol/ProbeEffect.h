// An effect whose every request-reachable operation writes its name and converted arguments
// into log and answers something other than the base default: -2 for int32 answers (so sign
// extension shows), true for bool answers.
#pragma once

#include "protocol/AudioEffectX.h"

#include <cstdint>
#include <sstream>
#include <string>

// Pointers the tests pass; the log shows them as P and Q.
inline char probeBufferP[256];
// The log names only these two buffers; any other non-null pointer shows as '?'.
inline char probeBufferQ[256];

// Each override appends one entry to log. Int32 queries return kAnswer and bool queries return
// true, while readParameter gives 0.75f and vendorExtension gives kVendorAnswer, so a test can see
// which answer reached the caller.
class ProbeEffect : public AudioEffectX {
public:
    // Negative so that widening it to a pointer-sized answer must sign-extend: -2 stays -2, where
    // a zero-extending path would give 4294967294.
    static constexpr std::int32_t kAnswer = -2;
    // Needs more than 32 bits, so a path that narrows the answer to int32 loses the high part.
    static constexpr std::intptr_t kVendorAnswer = std::intptr_t{0x123456789};

    // Defaults to no host callback, so tests can build a probe without one.
    explicit ProbeEffect(HostCallback callback = nullptr) : AudioEffectX(callback, 4, 10) {}

    // Entries are appended back to back with no separator, for example
    // selectProgram(3)changeSampleRate(44100).
    std::string log;

    // AudioEffect
    void onInstanceOpened() noexcept override { note("onInstanceOpened"); }
    void onInstanceClosing() noexcept override { note("onInstanceClosing"); }
    void deactivateAudio() noexcept override { note("deactivateAudio"); }
    void activateAudio() noexcept override { note("activateAudio"); }
    void changeSampleRate(float rate) noexcept override { note("changeSampleRate", rate); }
    void changeMaxBlockSize(std::int32_t frames) noexcept override {
        note("changeMaxBlockSize", frames);
    }
    // in and out are logged by identity only; no samples are read or written.
    void renderReplacing(float** in, float** out, std::int32_t frames) noexcept override {
        note("renderReplacing", in, out, frames);
    }
    void renderReplacingDouble(double** in, double** out, std::int32_t frames) noexcept override {
        note("renderReplacingDouble", in, out, frames);
    }
    void renderAccumulating(float** in, float** out, std::int32_t frames) noexcept override {
        note("renderAccumulating", in, out, frames);
    }
    void writeParameter(std::int32_t index, float value) noexcept override {
        note("writeParameter", index, value);
    }
    float readParameter(std::int32_t index) noexcept override {
        note("readParameter", index);
        // 0.75 is exact in float, so it survives any float-to-float passing unchanged.
        return 0.75f;
    }
    std::int32_t currentProgramIndex() noexcept override {
        note("currentProgramIndex");
        return kAnswer;
    }
    void selectProgram(std::int32_t program) noexcept override { note("selectProgram", program); }
    // The name is logged as P, Q, null or ?, not as its text, since put treats every pointer
    // alike.
    void renameCurrentProgram(const char* name) noexcept override {
        note("renameCurrentProgram", name);
    }
    void copyCurrentProgramName(char* name) noexcept override {
        note("copyCurrentProgramName", name);
    }
    void copyParameterUnit(std::int32_t index, char* text) noexcept override {
        note("copyParameterUnit", index, text);
    }
    void copyParameterValueText(std::int32_t index, char* text) noexcept override {
        note("copyParameterValueText", index, text);
    }
    void copyParameterTitle(std::int32_t index, char* text) noexcept override {
        note("copyParameterTitle", index, text);
    }
    // Logs the address held in data, not what it points at, and writes nothing through it.
    std::int32_t exportStateBlock(void** data, bool programOnly) noexcept override {
        note("exportStateBlock", data, programOnly);
        return kAnswer;
    }
    std::int32_t importStateBlock(void* data, std::int32_t bytes,
                                  bool programOnly) noexcept override {
        note("importStateBlock", data, bytes, programOnly);
        return kAnswer;
    }

    // AudioEffectX
    std::int32_t consumeEvents(EventList* events) noexcept override {
        // The event list is logged by identity and never read.
        note("consumeEvents", events);
        return kAnswer;
    }
    bool parameterAutomatable(std::int32_t index) noexcept override {
        return yes("parameterAutomatable", index);
    }
    bool parseParameterText(std::int32_t index, char* text) noexcept override {
        return yes("parseParameterText", index, text);
    }
    bool copyProgramNameAt(std::int32_t category, std::int32_t index,
                           char* name) noexcept override {
        return yes("copyProgramNameAt", category, index, name);
    }
    bool describeInput(std::int32_t index, PinInfo* info) noexcept override {
        return yes("describeInput", index, info);
    }
    bool describeOutput(std::int32_t index, PinInfo* info) noexcept override {
        return yes("describeOutput", index, info);
    }
    std::int32_t pluginCategory() noexcept override { return answer("pluginCategory"); }
    bool offlineFilesNotice(void* files, std::int32_t count, bool start) noexcept override {
        return yes("offlineFilesNotice", files, count, start);
    }
    bool offlinePrepareTasks(void* tasks, std::int32_t count) noexcept override {
        return yes("offlinePrepareTasks", tasks, count);
    }
    bool offlineRunTasks(void* tasks, std::int32_t count) noexcept override {
        return yes("offlineRunTasks", tasks, count);
    }
    bool renderVariableIo(void* io) noexcept override { return yes("renderVariableIo", io); }
    bool acceptChannelLayouts(ChannelLayout* in, ChannelLayout* out) noexcept override {
        return yes("acceptChannelLayouts", in, out);
    }
    // on is logged as 1 or 0.
    bool changeBypass(bool on) noexcept override { return yes("changeBypass", on); }
    bool copyEffectName(char* name) noexcept override { return yes("copyEffectName", name); }
    bool copyMakerName(char* name) noexcept override { return yes("copyMakerName", name); }
    bool copyProductName(char* name) noexcept override { return yes("copyProductName", name); }
    std::int32_t makerVersion() noexcept override { return answer("makerVersion"); }
    std::intptr_t vendorExtension(std::int32_t index, std::intptr_t value, void* ptr,
                                  float opt) noexcept override {
        // opt goes through the stream's default float format, so 0.5f logs as 0.5 and 1.0f as 1.
        note("vendorExtension", index, value, ptr, opt);
        return kVendorAnswer;
    }
    // The capability is logged as a pointer, so a string literal shows as '?' unless it is one of
    // the probe buffers.
    std::int32_t supportsCapability(const char* capability) noexcept override {
        return answer("supportsCapability", capability);
    }
    std::int32_t tailLength() noexcept override { return answer("tailLength"); }
    bool describeParameter(std::int32_t index, void* info) noexcept override {
        return yes("describeParameter", index, info);
    }
    std::int32_t interfaceVersion() noexcept override { return answer("interfaceVersion"); }
    // name is void* here and, like the char* names, logs only as P, Q, null or ?.
    std::int32_t copyMidiProgramName(std::int32_t channel, void* name) noexcept override {
        return answer("copyMidiProgramName", channel, name);
    }
    std::int32_t currentMidiProgram(std::int32_t channel, void* name) noexcept override {
        return answer("currentMidiProgram", channel, name);
    }
    std::int32_t copyMidiProgramCategory(std::int32_t channel, void* category) noexcept override {
        return answer("copyMidiProgramCategory", channel, category);
    }
    bool midiProgramsChanged(std::int32_t channel) noexcept override {
        return yes("midiProgramsChanged", channel);
    }
    bool copyMidiKeyName(std::int32_t channel, void* keyName) noexcept override {
        return yes("copyMidiKeyName", channel, keyName);
    }
    bool programLoadStarting() noexcept override { return yes("programLoadStarting"); }
    bool programLoadFinished() noexcept override { return yes("programLoadFinished"); }
    // in and out are pointers to pointers and are logged by their own value, not by the layouts
    // behind them.
    bool reportChannelLayouts(ChannelLayout** in, ChannelLayout** out) noexcept override {
        return yes("reportChannelLayouts", in, out);
    }
    std::int32_t nextSubPluginName(char* name) noexcept override {
        return answer("nextSubPluginName", name);
    }
    std::int32_t processingStarts() noexcept override { return answer("processingStarts"); }
    std::int32_t processingStops() noexcept override { return answer("processingStops"); }
    // frames is logged as given, so a negative count shows its sign.
    std::int32_t announceTotalFrames(std::int32_t frames) noexcept override {
        return answer("announceTotalFrames", frames);
    }
    bool changePanLaw(std::int32_t kind, float gain) noexcept override {
        return yes("changePanLaw", kind, gain);
    }
    std::int32_t bankImportStarting(void* info) noexcept override {
        return answer("bankImportStarting", info);
    }
    std::int32_t programImportStarting(void* info) noexcept override {
        return answer("programImportStarting", info);
    }
    bool changeSamplePrecision(std::int32_t precision) noexcept override {
        return yes("changeSamplePrecision", precision);
    }
    std::int32_t midiInputChannelCount() noexcept override {
        return answer("midiInputChannelCount");
    }
    std::int32_t midiOutputChannelCount() noexcept override {
        return answer("midiOutputChannelCount");
    }

private:
    // Classifies by identity only: the probe buffers first, then null, then '?' for everything
    // else, so the log never holds an address that changes from run to run.
    static void put(std::ostream& out, const void* p) {
        if (p == probeBufferP)
            out << 'P';
        else if (p == probeBufferQ)
            out << 'Q';
        else if (!p)
            out << "null";
        else
            out << '?';
    }
    // Every pointer type, char pointers included, is routed to the void overload above. bool
    // prints as 1 or 0 on this fresh stream. Everything else uses the stream's default format, so
    // an int32 -2 prints as -2.
    template <class T> static void put(std::ostream& out, const T& v) {
        if constexpr (std::is_pointer_v<T>)
            put(out, static_cast<const void*>(v));
        else if constexpr (std::is_same_v<T, bool>)
            out << (v ? 1 : 0);
        else
            out << v;
    }
    // The fold writes the separator before each argument and then sets it to a comma. So
    // note("writeParameter", 3, 0.5f) appends writeParameter(3,0.5), and a call with no arguments
    // appends name(). The separator is unused when the pack is empty, hence maybe_unused.
    template <class... Args> void note(const char* name, const Args&... args) {
        std::ostringstream out;
        out << name << '(';
        [[maybe_unused]] const char* separator = "";
        ((out << separator, put(out, args), separator = ","), ...);
        out << ')';
        // Appended, so one log holds every call in the order made.
        log += out.str();
    }
    // Logs and returns true, the non-default answer for bool queries.
    template <class... Args> bool yes(const char* name, const Args&... args) {
        note(name, args...);
        return true;
    }
    // Logs and returns kAnswer for int32 queries.
    template <class... Args> std::int32_t answer(const char* name, const Args&... args) {
        note(name, args...);
        return kAnswer;
    }
};
