// The extended effect base every instrument derives from: requests 25..79, the operations
// behind them with their neutral defaults, and the rest of the host-callback requests.
#pragma once

#include "protocol/AudioEffect.h"

#include <cstdint>

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    // Requests 25..79; everything else goes on to AudioEffect's.
    std::intptr_t handleHostRequest(std::int32_t request, std::int32_t index, std::intptr_t value,
                                    void* ptr, float opt) noexcept override;
    // Asks the host for events (request 6) when the effect is an instrument or receives MIDI.
    void activateAudio() noexcept override;

    virtual bool parameterAutomatable(std::int32_t /*index*/) noexcept { return true; }
    // Sets the parameter from text the user typed; false when the text is refused.
    virtual bool parseParameterText(std::int32_t /*index*/, char* /*text*/) noexcept {
        return false;
    }
    virtual bool describeParameter(std::int32_t /*index*/, void* /*info*/) noexcept {
        return false;
    }
    // Tell the host that the user starts or ends a gesture on a parameter.
    virtual bool notifyEditBegin(std::int32_t index) noexcept;
    virtual bool notifyEditEnd(std::int32_t index) noexcept;
    // The name of program index into name (kProgramNameSize bytes).
    virtual bool copyProgramNameAt(std::int32_t /*category*/, std::int32_t /*index*/,
                                   char* /*name*/) noexcept {
        return false;
    }
    virtual bool programLoadStarting() noexcept { return false; }
    virtual bool programLoadFinished() noexcept { return false; }
    virtual std::int32_t bankImportStarting(void* /*info*/) noexcept { return 0; }
    virtual std::int32_t programImportStarting(void* /*info*/) noexcept { return 0; }
    virtual bool notifyIoChanged() noexcept;
    // Ask the host and keep a positive answer; return the value now in force.
    virtual float refreshSampleRate() noexcept;
    virtual std::int32_t refreshBlockSize() noexcept;
    virtual std::int32_t askInputLatency() noexcept;
    virtual std::int32_t askOutputLatency() noexcept;
    virtual bool describeInput(std::int32_t /*index*/, PinInfo* /*info*/) noexcept { return false; }
    virtual bool describeOutput(std::int32_t /*index*/, PinInfo* /*info*/) noexcept {
        return false;
    }
    virtual bool acceptChannelLayouts(ChannelLayout* /*inputs*/,
                                      ChannelLayout* /*outputs*/) noexcept {
        return false;
    }
    virtual bool reportChannelLayouts(ChannelLayout** inputs, ChannelLayout** outputs) noexcept;
    virtual bool changeBypass(bool /*on*/) noexcept { return false; }
    virtual bool changePanLaw(std::int32_t /*kind*/, float /*gain*/) noexcept { return false; }
    virtual bool changeSamplePrecision(std::int32_t /*precision*/) noexcept { return false; }
    virtual std::int32_t midiInputChannelCount() noexcept { return 0; }
    virtual std::int32_t midiOutputChannelCount() noexcept { return 0; }
    virtual void* askTransportInfo(std::int32_t mask) noexcept;
    virtual std::int32_t askProcessLevel() noexcept;
    virtual std::int32_t askAutomationMode() noexcept;
    // Events of the coming block (request 25); answers 1 when they were taken.
    virtual std::int32_t consumeEvents(EventList* /*events*/) noexcept { return 0; }
    virtual std::int32_t processingStarts() noexcept { return 0; }
    virtual std::int32_t processingStops() noexcept { return 0; }
    virtual bool renderVariableIo(void* /*io*/) noexcept { return false; }
    virtual std::int32_t announceTotalFrames(std::int32_t frames) noexcept { return frames; }
    virtual bool askHostMakerName(char* name) noexcept;
    virtual bool askHostProductName(char* name) noexcept;
    virtual std::int32_t askHostMakerVersion() noexcept;
    virtual std::intptr_t askHostVendorExtension(std::int32_t index, std::intptr_t value, void* ptr,
                                                 float opt) noexcept;
    // True when the host answers anything but 0 for the capability name.
    virtual bool askHostCapability(const char* capability) noexcept;
    virtual std::int32_t askHostLanguage() noexcept;
    virtual void declareInstrument(bool on) noexcept { setFlag(kFlagInstrument, on); }
    virtual void declareSilentWhenStopped(bool on) noexcept { setFlag(kFlagSilentWhenStopped, on); }
    virtual std::int32_t tailLength() noexcept { return 0; }
    virtual void* askHostDirectory() noexcept;
    // Names for the host, kNameTextSize bytes each.
    virtual bool copyEffectName(char* /*name*/) noexcept { return false; }
    virtual bool copyMakerName(char* /*name*/) noexcept { return false; }
    virtual bool copyProductName(char* /*name*/) noexcept { return false; }
    virtual std::int32_t makerVersion() noexcept { return 0; }
    virtual std::intptr_t vendorExtension(std::int32_t /*index*/, std::intptr_t /*value*/,
                                          void* /*ptr*/, float /*opt*/) noexcept {
        return 0;
    }
    // 1 supported, -1 not supported, 0 no opinion.
    virtual std::int32_t supportsCapability(const char* /*capability*/) noexcept { return 0; }
    virtual std::int32_t interfaceVersion() noexcept { return 2400; }
    virtual std::int32_t pluginCategory() noexcept;
    virtual std::int32_t copyMidiProgramName(std::int32_t /*channel*/, void* /*name*/) noexcept {
        return 0;
    }
    virtual std::int32_t currentMidiProgram(std::int32_t /*channel*/, void* /*name*/) noexcept {
        return -1;
    }
    virtual std::int32_t copyMidiProgramCategory(std::int32_t /*channel*/,
                                                 void* /*category*/) noexcept {
        return 0;
    }
    virtual bool midiProgramsChanged(std::int32_t /*channel*/) noexcept { return false; }
    virtual bool copyMidiKeyName(std::int32_t /*channel*/, void* /*keyName*/) noexcept {
        return false;
    }
    virtual bool requestDisplayRefresh() noexcept;
    // Asks the host to resize the editor window, in pixels; true when it did.
    virtual bool requestEditorResize(std::int32_t width, std::int32_t height) noexcept;
    virtual bool openHostFileDialog(void* dialog) noexcept;
    virtual bool closeHostFileDialog(void* dialog) noexcept;
    virtual std::int32_t nextSubPluginName(char* /*name*/) noexcept { return 0; }
    virtual bool allocateChannelLayout(ChannelLayout** slot, std::int32_t count) noexcept;
    virtual bool releaseChannelLayout(ChannelLayout** slot) noexcept;
    virtual bool copyChannelDescriptor(ChannelDescriptor* to,
                                       const ChannelDescriptor* from) noexcept;
    virtual bool copyChannelLayout(ChannelLayout** to, const ChannelLayout* from) noexcept;
    virtual bool hostOfflineRead(void* task, std::int32_t option, bool readSource) noexcept;
    virtual bool hostOfflineWrite(void* task, std::int32_t option) noexcept;
    virtual bool hostOfflineStart(void* files, std::int32_t fileCount,
                                  std::int32_t newFileCount) noexcept;
    virtual bool hostOfflinePass() noexcept;
    virtual bool hostOfflineMetaPass() noexcept;
    virtual bool offlineFilesNotice(void* /*files*/, std::int32_t /*count*/,
                                    bool /*start*/) noexcept {
        return false;
    }
    virtual bool offlinePrepareTasks(void* /*tasks*/, std::int32_t /*count*/) noexcept {
        return false;
    }
    virtual bool offlineRunTasks(void* /*tasks*/, std::int32_t /*count*/) noexcept { return false; }
    // Asks the host to deliver MIDI through request 25 from now on.
    virtual void requestEventDelivery(std::int32_t kind) noexcept;
    virtual std::int32_t askTempoAt(std::int32_t frame) noexcept;
    virtual std::int32_t askAutomatableCount() noexcept;
    virtual std::int32_t askParameterQuantization() noexcept;
    virtual bool requestIdleCalls() noexcept;
    virtual EffectRecord* askPreviousPlugin(std::int32_t pin) noexcept;
    virtual EffectRecord* askNextPlugin(std::int32_t pin) noexcept;
    virtual std::int32_t askHostRenderMode() noexcept;
    virtual void declareAsyncRender(bool on) noexcept { setFlag(kFlagAsyncRender, on); }
    virtual void declareExternalBuffer(bool on) noexcept { setFlag(kFlagExternalBuffer, on); }
    virtual void requestOutputSampleRate(float rate) noexcept;
    virtual ChannelLayout* askHostInputLayout() noexcept;
    virtual ChannelLayout* askHostOutputLayout() noexcept;
    virtual void* openHostWindow(void* window) noexcept;
    virtual bool closeHostWindow(void* window) noexcept;
    virtual void assignBlockSizeAndRate(std::int32_t frames, float rate) noexcept {
        blockSize = frames;
        sampleRate = rate;
    }
    virtual bool askHostStateFile(void* file) noexcept;
};
