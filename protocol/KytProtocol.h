// The Kyt plug-in protocol as both sides see it: the effect record, the host callback, the
// records requests carry, and the request numbers. Plain C layout, shared by plug-ins and hosts.
#pragma once

#include <cstddef>
#include <cstdint>

// Defines the binary contract between a host and a plug-in. A host calls the plug-in's
// PluginMainFunction with its HostCallback and gets back an EffectRecord, through whose entry
// pointers it renders audio, reads and writes parameters, and sends numbered HostRequests. The
// plug-in asks the host things through the callback with CallbackRequest numbers. Both directions
// pass data through index, value, ptr and opt, where ptr points at one of the records below or at
// a text buffer of the listed size. The static_asserts fix the sizes and offsets both sides rely
// on, so a build with a different layout fails to compile.
struct EffectRecord;

using HostCallback = std::intptr_t (*)(EffectRecord* record, std::int32_t request,
                                       std::int32_t index, std::intptr_t value, void* ptr,
                                       float opt);

using DispatchEntry = std::intptr_t (*)(EffectRecord* record, std::int32_t request,
                                        std::int32_t index, std::intptr_t value, void* ptr,
                                        float opt);
using RenderEntry = void (*)(EffectRecord* record, float** inputs, float** outputs,
                             std::int32_t frames);
using RenderDoubleEntry = void (*)(EffectRecord* record, double** inputs, double** outputs,
                                   std::int32_t frames);
using ParameterWriteEntry = void (*)(EffectRecord* record, std::int32_t index, float value);
using ParameterReadEntry = float (*)(EffectRecord* record, std::int32_t index);

using PluginMainFunction = EffectRecord* (*)(HostCallback callback);

// CallbackHost::callback trusts record->hostData only when magic holds this value; otherwise it
// falls back to the host that is making the effect.
constexpr std::int32_t kEffectMagic = 0x4B797450; // 'KytP'

// Flag bits of EffectRecord::flags.
enum EffectFlags : std::int32_t {
    // Bits are ORed together into EffectRecord::flags, so test one with a mask rather than
    // comparing the whole word; 0x40 and 0x80 are not defined here.
    kFlagHasEditor = 0x1,
    kFlagHasClipIndicator = 0x2,
    kFlagHasMeter = 0x4,
    kFlagMonoCapable = 0x8,
    kFlagReplacingRender = 0x10,
    kFlagStateBlocks = 0x20,
    kFlagInstrument = 0x100,
    kFlagSilentWhenStopped = 0x200,
    kFlagAsyncRender = 0x400,
    kFlagExternalBuffer = 0x800,
    kFlagDoubleRender = 0x1000,
};

// 192 bytes, little-endian, natural alignment.
struct EffectRecord {
    // Must equal kEffectMagic before a host reads hostData through this record.
    std::int32_t magic;
    // Fills bytes 4 to 7, so dispatchEntry starts on an 8-byte boundary at offset 8, as the assert
    // below checks.
    std::int32_t padding0;
    // Carries every HostRequest; RecordEntries::dispatch deletes the effect on request 1, so
    // nothing may touch the record after a close.
    DispatchEntry dispatchEntry;
    RenderEntry accumulateEntry;
    ParameterWriteEntry parameterWriteEntry;
    ParameterReadEntry parameterReadEntry;
    // EventDelivery follows MIDI program changes with request 2 only when this is greater than 1.
    std::int32_t programCount;
    std::int32_t parameterCount;
    std::int32_t inputCount;
    std::int32_t outputCount;
    std::int32_t flags;
    // Fills bytes 60 to 63 after flags, so reserved1 lands on offset 64.
    std::int32_t padding1;
    std::intptr_t reserved1;
    std::intptr_t reserved2;
    std::int32_t latencyFrames;
    std::int32_t realtimeQuality;
    std::int32_t offlineQuality;
    float rateRatio;
    // RecordEntries casts this back to AudioEffect*, so it must point at one; when it is null,
    // every entry does nothing and answers 0.
    void* effectObject;
    // CallbackHost::serve stores the host here, and CallbackHost::callback routes the effect's
    // requests by it.
    void* hostData;
    std::int32_t uniqueId;
    std::int32_t effectVersion;
    RenderEntry replacingEntry;
    RenderDoubleEntry doubleEntry;
    // 136 + 56 = 192, which brings the record to the asserted size.
    char reserved[56];
};

// Every offset below assumes 8-byte pointers, so a 32-bit build stops here instead of misreading
// the record.
static_assert(sizeof(void*) == 8, "the record layout assumes 64-bit pointers");
static_assert(sizeof(EffectRecord) == 192);
static_assert(offsetof(EffectRecord, dispatchEntry) == 8);
static_assert(offsetof(EffectRecord, accumulateEntry) == 16);
static_assert(offsetof(EffectRecord, parameterWriteEntry) == 24);
static_assert(offsetof(EffectRecord, parameterReadEntry) == 32);
static_assert(offsetof(EffectRecord, programCount) == 40);
static_assert(offsetof(EffectRecord, parameterCount) == 44);
static_assert(offsetof(EffectRecord, inputCount) == 48);
static_assert(offsetof(EffectRecord, outputCount) == 52);
static_assert(offsetof(EffectRecord, flags) == 56);
static_assert(offsetof(EffectRecord, reserved1) == 64);
static_assert(offsetof(EffectRecord, reserved2) == 72);
static_assert(offsetof(EffectRecord, latencyFrames) == 80);
static_assert(offsetof(EffectRecord, realtimeQuality) == 84);
static_assert(offsetof(EffectRecord, offlineQuality) == 88);
static_assert(offsetof(EffectRecord, rateRatio) == 92);
static_assert(offsetof(EffectRecord, effectObject) == 96);
static_assert(offsetof(EffectRecord, hostData) == 104);
static_assert(offsetof(EffectRecord, uniqueId) == 112);
static_assert(offsetof(EffectRecord, effectVersion) == 116);
static_assert(offsetof(EffectRecord, replacingEntry) == 120);
static_assert(offsetof(EffectRecord, doubleEntry) == 128);
static_assert(offsetof(EffectRecord, reserved) == 136);

// An event of request 25; only type 1 (MIDI) is read.
struct KytEvent {
    std::int32_t type;
    std::int32_t byteSize;
    std::int32_t deltaFrames;
    std::int32_t flags;
    // The 16-byte payload brings the generic event to 32 bytes, the size of MidiEvent, so an
    // event-list slot can be read as either one once type is checked.
    char data[16];
};

constexpr std::int32_t kEventTypeMidi = 1;

// The type-1 form of KytEvent: the same four-int header, then note fields, then the raw message.
struct MidiEvent {
    std::int32_t type;
    std::int32_t byteSize;
    std::int32_t deltaFrames;
    std::int32_t flags;
    std::int32_t noteLength;
    std::int32_t noteOffset;
    // Holds the status byte and up to two data bytes; the fourth byte stays 0 in both midiEvent
    // and BlockEvents.
    std::uint8_t midiData[4];
    std::int8_t detune;
    std::int8_t noteOffVelocity;
    std::int8_t reserved1;
    std::int8_t reserved2;
};

static_assert(sizeof(MidiEvent) == 32);
// Equal sizes let one pointer in EventList::events serve either view.
static_assert(sizeof(KytEvent) == 32);
static_assert(offsetof(MidiEvent, deltaFrames) == 8);
static_assert(offsetof(MidiEvent, midiData) == 24);
static_assert(offsetof(MidiEvent, detune) == 28);

// A channel message of up to three bytes at a frame offset, as a host puts it in an event list.
constexpr MidiEvent midiEvent(std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                              std::int32_t deltaFrames = 0) {
    // Value-initialisation zeroes flags, noteLength, noteOffset, detune and the fourth data byte.
    MidiEvent event{};
    event.type = kEventTypeMidi;
    // Always 32, the asserted size.
    event.byteSize = sizeof(MidiEvent);
    event.deltaFrames = deltaFrames;
    event.midiData[0] = status;
    event.midiData[1] = data1;
    event.midiData[2] = data2;
    return event;
}

// The host's list of events; events[] really holds count pointers.
struct EventList {
    std::int32_t count;
    // Four bytes of padding after count plus this word put events at offset 16.
    std::intptr_t reserved;
    // Declared with two slots but read up to count, so whoever builds a list allocates the header
    // plus count pointers; BlockEvents does this over an intptr_t array.
    KytEvent* events[2];
};

static_assert(offsetof(EventList, count) == 0);
static_assert(offsetof(EventList, events) == 16);

// Pin description of requests 33 and 34; the instruments write label and flags only.
struct PinInfo {
    // Matches kPinLabelSize, so a label can hold 63 characters plus its terminator.
    char label[64];
    std::int32_t flags;
    std::int32_t arrangement;
    char shortLabel[8];
};

static_assert(offsetof(PinInfo, flags) == 64);

// Bits ORed into PinInfo::flags.
constexpr std::int32_t kPinIsActive = 0x1;
constexpr std::int32_t kPinIsStereo = 0x2;

// Speaker arrangement of requests 42 and 69: a header and count descriptors of 112 bytes.
struct ChannelDescriptor {
    // Sixteen bytes of floats put name at offset 16; 16 + 64 + 4 + 28 = 112.
    float position[4];
    char name[64];
    std::int32_t type;
    char reserved[28];
};

struct ChannelLayout {
    std::int32_t kind;
    std::int32_t count;
    ChannelDescriptor channels[2]; // really count descriptors
};

constexpr std::size_t kChannelNameSize = 64;
// A layout of n channels needs 8 + 112n bytes; for example, 6 channels need 8 + 672 = 680.
constexpr std::size_t kChannelLayoutHeaderSize = 8;

static_assert(sizeof(ChannelDescriptor) == 112);
static_assert(offsetof(ChannelDescriptor, name) == 16);
static_assert(offsetof(ChannelDescriptor, type) == 80);
static_assert(offsetof(ChannelDescriptor, reserved) == 84);
static_assert(offsetof(ChannelLayout, channels) == kChannelLayoutHeaderSize);

// Text sizes hosts provide for the text requests (bytes including the terminator).
constexpr std::size_t kProgramNameSize = 64;
// Sixty-four bytes hold 63 characters plus a terminator, so a TextFormat call that fills it passes
// maxLen 63.
constexpr std::size_t kParameterTextSize = 64;
constexpr std::size_t kNameTextSize = 64;
constexpr std::size_t kPinLabelSize = 64;

// Requests a host sends through dispatchEntry.
enum HostRequest : std::int32_t {
    // These values go over the wire as they are; the gaps in the numbering are simply not defined
    // here.
    reqOpen = 0,
    // RecordEntries::dispatch passes this request to the effect, then deletes the effect and
    // answers 1.
    reqClose = 1,
    reqSelectProgram = 2,
    reqCurrentProgram = 3,
    reqRenameProgram = 4,
    reqProgramName = 5,
    reqParameterUnit = 6,
    reqParameterValueText = 7,
    reqParameterTitle = 8,
    reqSampleRate = 10,
    reqBlockSize = 11,
    // Value 1 switches audio on and 0 switches it off, as AudioActivation sends them.
    reqAudioActive = 12,
    reqEditorRect = 13,
    reqEditorOpen = 14,
    reqEditorClose = 15,
    reqEditorIdle = 19,
    reqIdentify = 22,
    reqGetStateBlock = 23,
    reqSetStateBlock = 24,
    // ptr carries an EventList*, and EventDelivery sends it only when count > 0.
    reqEvents = 25,
    reqParameterAutomatable = 26,
    reqParseParameterText = 27,
    reqProgramNameAt = 29,
    // ptr carries a PinInfo, here and for request 34.
    reqInputInfo = 33,
    reqOutputInfo = 34,
    reqCategory = 35,
    reqOfflineNotice = 38,
    reqOfflinePrepare = 39,
    reqOfflineRun = 40,
    reqVariableIo = 41,
    // ptr carries a ChannelLayout sized as 8 + 112 × count bytes.
    reqSetChannelLayouts = 42,
    reqBypass = 44,
    reqEffectName = 45,
    reqMakerName = 47,
    reqProductName = 48,
    reqMakerVersion = 49,
    reqVendorExtension = 50,
    reqCapability = 51,
    reqTailLength = 52,
    reqParameterInfo = 56,
    reqInterfaceVersion = 58,
    reqEditorKeyDown = 59,
    reqEditorKeyUp = 60,
    reqEditorKnobMode = 61,
    reqMidiProgramName = 62,
    reqCurrentMidiProgram = 63,
    reqMidiProgramCategory = 64,
    reqMidiProgramsChanged = 65,
    reqMidiKeyName = 66,
    reqProgramLoadStart = 67,
    reqProgramLoadEnd = 68,
    reqGetChannelLayouts = 69,
    reqNextSubPlugin = 70,
    reqProcessingStart = 71,
    reqProcessingStop = 72,
    reqTotalFrames = 73,
    reqPanLaw = 74,
    reqBankImportStart = 75,
    reqProgramImportStart = 76,
    reqSamplePrecision = 77,
    reqMidiInputChannels = 78,
    reqMidiOutputChannels = 79,
};

// Requests a plug-in sends through the HostCallback.
enum CallbackRequest : std::int32_t {
    hostParameterChanged = 0,
    // createEffectRecord sends this with a null record and gives up on an answer of 0;
    // CallbackHost answers kHostProtocolVersion even when no host is serving yet.
    hostVersion = 1,
    hostCurrentId = 2,
    hostIdle = 3,
    hostPinWired = 4,
    hostWantEvents = 6,
    hostTransportInfo = 7,
    hostTempoAt = 10,
    hostAutomatableCount = 11,
    hostParameterQuantization = 12,
    hostIoChanged = 13,
    hostWantIdleCalls = 14,
    hostResizeEditor = 15,
    hostSampleRate = 16,
    hostBlockSize = 17,
    hostInputLatency = 18,
    hostOutputLatency = 19,
    hostPreviousPlugin = 20,
    hostNextPlugin = 21,
    hostRenderMode = 22,
    hostProcessLevel = 23,
    hostAutomationMode = 24,
    hostOfflineStart = 25,
    hostOfflineRead = 26,
    hostOfflineWrite = 27,
    hostOfflinePass = 28,
    hostOfflineMetaPass = 29,
    hostOutputSampleRate = 30,
    hostOutputLayout = 31,
    hostMakerName = 32,
    hostProductName = 33,
    hostMakerVersion = 34,
    hostVendorExtension = 35,
    hostCapability = 37,
    hostLanguage = 38,
    hostOpenWindow = 39,
    hostCloseWindow = 40,
    hostDirectory = 41,
    hostRefreshDisplay = 42,
    hostEditBegin = 43,
    hostEditEnd = 44,
    hostOpenFileDialog = 45,
    hostCloseFileDialog = 46,
    hostStateFile = 48,
    hostInputLayout = 49,
};

// Editor rectangle handed to the host by pointer (request 13).
struct EditorRect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

static_assert(sizeof(EditorRect) == 8);
