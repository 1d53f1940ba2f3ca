// A measurable plug-in for kyt's tests, built from the protocol header alone. Every note held
// on MIDI channel c adds velocity / 256 to output c mod outputCount, from the exact frame of its
// event, so timing and routing can be read off the audio. Parameter 0 is a gain (0.5 = unity).
// With KYT_TEST_TRACE set in the environment it appends the requests it gets to that file, with
// KYT_TEST_EVENTS each MIDI event and the frame it reached; with KYT_TEST_CHATTY set it prints to
// standard output, as careless plug-ins do.
// With KYT_TEST_REPORTS it reports a parameter change to the host from every controller event it
// takes (on the audio thread, as MIDI-mapped controls do) and from every editor idle (on the
// interface thread).
// Compile-time switches make the variants: outputs, state blocks, program names by number, the
// faults a host must refuse, and a multi-timbral instrument laid out as Tarsk is: one host
// program, a bank of MIDI programs named by number past it, and parameters in parts of three,
// one part per MIDI channel, where part c's Gain scales channel c and MIDI program p plays
// p + 1 times as loud.
#include "protocol/KytProtocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef KYT_TEST_OUTPUTS
#define KYT_TEST_OUTPUTS 8
#endif
#ifndef KYT_TEST_STATE_BLOCKS
#define KYT_TEST_STATE_BLOCKS 1
#endif
#ifndef KYT_TEST_NAMES_BY_INDEX
#define KYT_TEST_NAMES_BY_INDEX 1
#endif
// 0 none, 1 entry returns null, 2 wrong magic, 3 interface version 0, 4 no entry point.
#ifndef KYT_TEST_FAULT
#define KYT_TEST_FAULT 0
#endif
#ifndef KYT_TEST_MULTI
#define KYT_TEST_MULTI 0
#endif
#ifndef KYT_TEST_REPORTS
#define KYT_TEST_REPORTS 0
#endif

namespace {

constexpr int kPartParameters = 3;
constexpr int kParts = KYT_TEST_MULTI ? 4 : 1;
constexpr int kParameters = kParts * kPartParameters;
constexpr int kPrograms = KYT_TEST_MULTI ? 1 : 3;
constexpr int kMaxPending = 4096;
const char* const kProgramNames[3] = {KYT_TEST_MULTI ? "Setup" : "Alpha", "Beta", "Gamma"};
const char* const kParameterTitles[kPartParameters] = {"Gain", "Tone", "Spare"};
constexpr int kBankPrograms = 5;
const char* const kBankNames[kBankPrograms] = {"Soft Pad", "Bright Pad", "Deep Bass", "Drums",
                                               "Pad"};
constexpr char kStateMagic[4] = {'T', 'S', 'T', 'B'};

struct StateBlock {
    char magic[4];
    std::int32_t program;
    float parameters[kParameters];
};

struct TestEffect {
    EffectRecord record{};
    HostCallback host = nullptr;
    float sampleRate = 44100.0f;
    std::int32_t blockSize = 1024;
    float parameters[kParameters] = {};
    std::int32_t program = 0;
    int midiProgram[16] = {};
    int held[16][128] = {};
    float channelLevel[16] = {};
    MidiEvent pending[kMaxPending] = {};
    int pendingCount = 0;
    bool rendered = false;
    StateBlock state{};
    FILE* trace = nullptr;
    FILE* events = nullptr;
    long long framesRendered = 0;
};

TestEffect* effectOf(EffectRecord* record) {
    return static_cast<TestEffect*>(record->effectObject);
}

void trace(TestEffect& e, const char* format, long a = 0, long b = 0, long c = 0, long d = 0) {
    if (e.trace == nullptr)
        return;
    std::fprintf(e.trace, format, a, b, c, d);
    std::fputc('\n', e.trace);
    std::fflush(e.trace);
}

void copyText(void* out, const char* text) {
    std::snprintf(static_cast<char*>(out), 64, "%s", text);
}

void applyEvent(TestEffect& e, const MidiEvent& event) {
    const int channel = event.midiData[0] & 0x0F;
    const int kind = event.midiData[0] & 0xF0;
    const int key = event.midiData[1] & 0x7F;
    const int velocity = event.midiData[2];
    if (kind == 0x90 && velocity > 0) {
        e.held[channel][key] += velocity;
    } else if (kind == 0x80 || kind == 0x90) {
        e.held[channel][key] = 0;
    } else if (kind == 0xC0 && KYT_TEST_MULTI && key < kBankPrograms) {
        e.midiProgram[channel] = key;
    } else {
        return;
    }
    float level = 0.0f;
    for (int k = 0; k < 128; ++k)
        level += static_cast<float>(e.held[channel][k]) / 256.0f;
    e.channelLevel[channel] = level * static_cast<float>(e.midiProgram[channel] + 1);
}

// The gain a channel's notes play at: parameter 0, or in parts, the Gain of the channel's part.
float channelGain(const TestEffect& e, int channel) {
    if (!KYT_TEST_MULTI)
        return e.parameters[0] * 2.0f;
    return channel < kParts ? e.parameters[channel * kPartParameters] * 2.0f : 1.0f;
}

std::intptr_t answerState(TestEffect& e, std::int32_t request, std::intptr_t value, void* ptr) {
    if (!KYT_TEST_STATE_BLOCKS)
        return 0;
    if (request == reqGetStateBlock) {
        std::memcpy(e.state.magic, kStateMagic, 4);
        e.state.program = e.program;
        std::memcpy(e.state.parameters, e.parameters, sizeof e.parameters);
        *static_cast<void**>(ptr) = &e.state;
        return sizeof(StateBlock);
    }
    StateBlock block;
    if (value != sizeof block)
        return 0;
    std::memcpy(&block, ptr, sizeof block);
    if (std::memcmp(block.magic, kStateMagic, 4) != 0 || block.program < 0 ||
        block.program >= kPrograms)
        return 0;
    e.program = block.program;
    std::memcpy(e.parameters, block.parameters, sizeof e.parameters);
    return sizeof block;
}

std::intptr_t dispatch(EffectRecord* record, std::int32_t request, std::int32_t index,
                       std::intptr_t value, void* ptr, float opt) {
    TestEffect& e = *effectOf(record);
    switch (request) {
    case reqOpen: {
        trace(e, "open");
        if (std::getenv("KYT_TEST_CHATTY"))
            std::printf("chatter from the plug-in\n");
        // Report a change and a gesture, as an editor would, so hosts can be seen recording them.
        e.host(record, hostParameterChanged, 1, 0, nullptr, 0.25f);
        e.host(record, hostEditBegin, 1, 0, nullptr, 0.0f);
        e.host(record, hostEditEnd, 1, 0, nullptr, 0.0f);
        return 0;
    }
    case reqClose:
        trace(e, "close");
        if (e.trace)
            std::fclose(e.trace);
        if (e.events)
            std::fclose(e.events);
        delete &e;
        return 1;
    case reqSelectProgram:
        e.program = static_cast<std::int32_t>(value);
        trace(e, "program %ld", value);
        return 0;
    case reqCurrentProgram:
        return e.program;
    case reqProgramName:
        copyText(ptr, kProgramNames[e.program]);
        return 0;
    case reqParameterTitle:
        copyText(ptr, kParameterTitles[index % kPartParameters]);
        return 0;
    case reqParameterUnit:
        copyText(ptr, index % kPartParameters == 0 ? "x" : "");
        return 0;
    case reqParameterValueText:
        std::snprintf(static_cast<char*>(ptr), 64, "%.2f", e.parameters[index] * 2.0f);
        return 0;
    case reqSampleRate:
        e.sampleRate = opt;
        trace(e, "rate %ld", static_cast<long>(opt));
        return 0;
    case reqBlockSize:
        e.blockSize = static_cast<std::int32_t>(value);
        trace(e, "block %ld", value);
        return 0;
    case reqAudioActive:
        if (value != 0) {
            e.host(record, hostWantEvents, 0, 1, nullptr, 0.0f);
            char midi[] = "sendKytMidiEvent";
            char resize[] = "sizeWindow";
            trace(e, "activate host-rate %ld host-block %ld midi %ld resize %ld",
                  e.host(record, hostSampleRate, 0, 0, nullptr, 0.0f),
                  e.host(record, hostBlockSize, 0, 0, nullptr, 0.0f),
                  e.host(record, hostCapability, 0, 0, midi, 0.0f),
                  e.host(record, hostCapability, 0, 0, resize, 0.0f));
        } else {
            trace(e, "deactivate");
        }
        return 0;
    case reqGetStateBlock:
    case reqSetStateBlock:
        return answerState(e, request, value, ptr);
    case reqEvents: {
        const EventList& list = *static_cast<const EventList*>(ptr);
        for (int i = 0; i < list.count && e.pendingCount < kMaxPending; ++i) {
            if (list.events[i]->type != kEventTypeMidi)
                continue;
            const MidiEvent& event = *reinterpret_cast<const MidiEvent*>(list.events[i]);
            e.pending[e.pendingCount++] = event;
            if (KYT_TEST_REPORTS && (event.midiData[0] & 0xF0) == 0xB0)
                e.host(record, hostParameterChanged, 1, 0, nullptr, event.midiData[2] / 127.0f);
            if (e.events != nullptr)
                std::fprintf(e.events, "frame %lld delta %d: %02X %d %d\n",
                             e.framesRendered + event.deltaFrames, event.deltaFrames,
                             event.midiData[0], event.midiData[1], event.midiData[2]);
        }
        if (e.events != nullptr)
            std::fflush(e.events);
        trace(e, "events %ld", list.count);
        return 1;
    }
    case reqProgramNameAt:
        // The multi-timbral variant names its bank here, past its one host program.
        if (KYT_TEST_MULTI && index >= 0 && index < kBankPrograms) {
            copyText(ptr, kBankNames[index]);
            return 1;
        }
        if (!KYT_TEST_NAMES_BY_INDEX || KYT_TEST_MULTI || index < 0 || index >= kPrograms)
            return 0;
        copyText(ptr, kProgramNames[index]);
        return 1;
    case reqOutputInfo: {
        if (index < 0 || index >= KYT_TEST_OUTPUTS)
            return 0;
        PinInfo& pin = *static_cast<PinInfo*>(ptr);
        std::snprintf(pin.label, sizeof pin.label, "Test Out %d", index + 1);
        pin.flags = kPinIsActive | kPinIsStereo;
        return 1;
    }
    case reqEditorIdle:
        if (KYT_TEST_REPORTS)
            e.host(record, hostParameterChanged, 2, 0, nullptr, 0.5f);
        return 0;
    case reqCategory:
        return 2;
    case reqEffectName:
        copyText(ptr, "KytTest");
        return 1;
    case reqMakerName:
        copyText(ptr, "Test Maker");
        return 1;
    case reqProductName:
        copyText(ptr, "Kyt Test Instrument");
        return 1;
    case reqMakerVersion:
        return 0x01020304;
    case reqCapability: {
        const char* text = static_cast<const char*>(ptr);
        if (std::strcmp(text, "receiveKytEvents") == 0 ||
            std::strcmp(text, "receiveKytMidiEvent") == 0)
            return 1;
        return std::strcmp(text, "offline") == 0 ? -1 : 0;
    }
    case reqInterfaceVersion:
        return KYT_TEST_FAULT == 3 ? 0 : 2400;
    default:
        return 0;
    }
}

void render(EffectRecord* record, float**, float** outputs, std::int32_t frames) {
    TestEffect& e = *effectOf(record);
    if (!e.rendered) {
        e.rendered = true;
        trace(e, "render %ld", frames);
    }
    int next = 0;
    for (std::int32_t f = 0; f < frames; ++f) {
        while (next < e.pendingCount && e.pending[next].deltaFrames <= f) {
            if (e.pending[next].deltaFrames < 0 || e.pending[next].deltaFrames >= frames)
                trace(e, "bad-delta %ld", e.pending[next].deltaFrames);
            applyEvent(e, e.pending[next++]);
        }
        for (int o = 0; o < KYT_TEST_OUTPUTS; ++o)
            outputs[o][f] = 0.0f;
        for (int c = 0; c < 16; ++c)
            outputs[c % KYT_TEST_OUTPUTS][f] += e.channelLevel[c] * channelGain(e, c);
    }
    while (next < e.pendingCount)
        applyEvent(e, e.pending[next++]);
    e.pendingCount = 0;
    e.framesRendered += frames;
}

void writeParameter(EffectRecord* record, std::int32_t index, float value) {
    if (index >= 0 && index < kParameters)
        effectOf(record)->parameters[index] = value;
}

float readParameter(EffectRecord* record, std::int32_t index) {
    return index >= 0 && index < kParameters ? effectOf(record)->parameters[index] : 0.0f;
}

EffectRecord* createEffect(HostCallback host) {
    if (host(nullptr, hostVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    if (KYT_TEST_FAULT == 1)
        return nullptr;
    // A host cannot close a record it does not recognise, so that one is never freed.
    static TestEffect unrecognised;
    TestEffect* e = KYT_TEST_FAULT == 2 ? &unrecognised : new TestEffect;
    e->host = host;
    if (const char* path = std::getenv("KYT_TEST_TRACE"))
        e->trace = std::fopen(path, "a");
    if (const char* path = std::getenv("KYT_TEST_EVENTS"))
        e->events = std::fopen(path, "a");
    for (int part = 0; part < kParts; ++part)
        e->parameters[part * kPartParameters] = 0.5f;
    EffectRecord& r = e->record;
    r.magic = KYT_TEST_FAULT == 2 ? 0x12345678 : kEffectMagic;
    r.dispatchEntry = dispatch;
    r.parameterWriteEntry = writeParameter;
    r.parameterReadEntry = readParameter;
    r.replacingEntry = render;
    r.programCount = kPrograms;
    r.parameterCount = kParameters;
    r.inputCount = 0;
    r.outputCount = KYT_TEST_OUTPUTS;
    r.flags =
        kFlagReplacingRender | kFlagInstrument | (KYT_TEST_STATE_BLOCKS ? kFlagStateBlocks : 0);
    r.rateRatio = 1.0f;
    r.effectObject = e;
    r.uniqueId = 0x4B547374; // 'KTst'
    r.effectVersion = 1;
    return &r;
}

} // namespace

#if KYT_TEST_FAULT == 4
extern "C" __attribute__((visibility("default"))) EffectRecord* NotTheEntry(HostCallback host) {
    return createEffect(host);
}
#else
extern "C" __attribute__((visibility("default"))) EffectRecord* KytPluginMain(HostCallback host) {
    return createEffect(host);
}
#endif
