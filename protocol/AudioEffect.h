// The effect base: owns the EffectRecord a host drives, turns host requests 0..24 into virtual
// operations and wraps the host-callback requests an effect sends. Instruments override only
// what they need; every other request gets the neutral answer defined here.
#pragma once

#include "protocol/KytProtocol.h"

#include <cstdint>
#include <memory>

class AEffEditor;

class AudioEffect {
public:
    // callback may be null: every request to the host then answers its default.
    AudioEffect(HostCallback hostCallback, std::int32_t programs, std::int32_t parameters) noexcept;
    virtual ~AudioEffect();
    // The record points back at this object, so an effect never moves.
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Requests 0..24; every other number answers 0. Overrides must pass what they do not
    // handle on to their base.
    virtual std::intptr_t handleHostRequest(std::int32_t request, std::int32_t index,
                                            std::intptr_t value, void* ptr, float opt) noexcept;

    virtual void onInstanceOpened() noexcept {}
    virtual void onInstanceClosing() noexcept {}
    virtual void deactivateAudio() noexcept {}
    virtual void activateAudio() noexcept {}
    virtual void changeSampleRate(float rate) noexcept { sampleRate = rate; }
    virtual void changeMaxBlockSize(std::int32_t frames) noexcept { blockSize = frames; }
    // Writes frames samples into each output channel; inputs are not used by instruments.
    virtual void renderReplacing(float** inputs, float** outputs, std::int32_t frames) noexcept = 0;
    virtual void renderReplacingDouble(double** /*inputs*/, double** /*outputs*/,
                                       std::int32_t /*frames*/) noexcept {}
    // Parameter values are normalised to 0..1.
    virtual void writeParameter(std::int32_t /*index*/, float /*value*/) noexcept {}
    virtual float readParameter(std::int32_t /*index*/) noexcept { return 0.0f; }
    // writeParameter, then tells the host (for automation) when there is a callback.
    virtual void writeParameterAndNotify(std::int32_t index, float value) noexcept;
    virtual std::int32_t currentProgramIndex() noexcept { return currentProgram; }
    virtual void selectProgram(std::int32_t program) noexcept { currentProgram = program; }
    // Program, unit, value and title texts: the host's buffers hold kProgramNameSize or
    // kParameterTextSize bytes. The base writes empty texts.
    virtual void renameCurrentProgram(const char* /*name*/) noexcept {}
    virtual void copyCurrentProgramName(char* name) noexcept;
    virtual void copyParameterUnit(std::int32_t index, char* text) noexcept;
    virtual void copyParameterValueText(std::int32_t index, char* text) noexcept;
    virtual void copyParameterTitle(std::int32_t index, char* text) noexcept;
    // Stores a pointer to the state block in *data and answers its size in bytes.
    virtual std::int32_t exportStateBlock(void** /*data*/, bool /*programOnly*/) noexcept {
        return 0;
    }
    virtual std::int32_t importStateBlock(void* /*data*/, std::int32_t /*bytes*/,
                                          bool /*programOnly*/) noexcept {
        return 0;
    }
    virtual void assignUniqueId(std::int32_t id) noexcept { record.uniqueId = id; }
    virtual void assignInputCount(std::int32_t count) noexcept { record.inputCount = count; }
    virtual void assignOutputCount(std::int32_t count) noexcept { record.outputCount = count; }
    virtual void declareReplacingRender(bool on) noexcept { setFlag(kFlagReplacingRender, on); }
    virtual void declareDoubleRender(bool on) noexcept { setFlag(kFlagDoubleRender, on); }
    virtual void declareStateBlocks(bool on) noexcept { setFlag(kFlagStateBlocks, on); }
    virtual void assignLatency(std::int32_t frames) noexcept { record.latencyFrames = frames; }
    virtual AEffEditor* editorInstance() noexcept { return editor.get(); }
    virtual EffectRecord* effectRecord() noexcept { return &record; }
    virtual float currentSampleRate() noexcept { return sampleRate; }
    virtual std::int32_t currentBlockSize() noexcept { return blockSize; }
    // The host's protocol version; 1 when the host answers 0 or there is no callback.
    virtual std::int32_t askHostVersion() noexcept;
    virtual std::int32_t askHostCurrentId() noexcept;
    virtual void giveHostIdle() noexcept;
    // Text formatting for value texts; text must hold maxLen + 1 bytes.
    virtual void formatDecibels(float gain, char* text, std::int32_t maxLen) noexcept;
    virtual void formatFramesAsHertz(std::int32_t frames, char* text, std::int32_t maxLen) noexcept;
    virtual void formatFramesAsMilliseconds(std::int32_t frames, char* text,
                                            std::int32_t maxLen) noexcept;
    virtual void formatFloat(float value, char* text, std::int32_t maxLen) noexcept;
    virtual void formatInteger(std::int32_t value, char* text, std::int32_t maxLen) noexcept;
    virtual void renderAccumulating(float** /*inputs*/, float** /*outputs*/,
                                    std::int32_t /*frames*/) noexcept {}
    virtual float meterLevel() noexcept { return 0.0f; }
    virtual void declareMeter(bool on) noexcept { setFlag(kFlagHasMeter, on); }
    virtual void declareClipIndicator(bool on) noexcept { setFlag(kFlagHasClipIndicator, on); }
    virtual void declareMonoCapable(bool on) noexcept { setFlag(kFlagMonoCapable, on); }
    virtual void assignRealtimeQuality(std::int32_t quality) noexcept {
        record.realtimeQuality = quality;
    }
    virtual void assignOfflineQuality(std::int32_t quality) noexcept {
        record.offlineQuality = quality;
    }
    // Whether the host has wired input or output n; true when it cannot tell.
    virtual bool askInputWired(std::int32_t n) noexcept;
    virtual bool askOutputWired(std::int32_t n) noexcept;

    // Takes ownership of editor (deleting any previous one) and sets the has-editor flag;
    // null deletes the editor and clears the flag.
    void attachEditor(AEffEditor* newEditor) noexcept;

protected:
    void setFlag(std::int32_t flag, bool on) noexcept {
        record.flags = on ? (record.flags | flag) : (record.flags & ~flag);
    }
    // Sends a request to the host; callers check callback first.
    std::intptr_t sendToHost(std::int32_t request, std::int32_t index = 0, std::intptr_t value = 0,
                             void* ptr = nullptr, float opt = 0.0f) noexcept {
        return callback(&record, request, index, value, ptr, opt);
    }

    HostCallback callback;
    std::unique_ptr<AEffEditor> editor;
    float sampleRate = 44100.0f;
    std::int32_t blockSize = 1024;
    std::int32_t programTotal;
    std::int32_t parameterTotal;
    std::int32_t currentProgram = 0;
    EffectRecord record;
};
