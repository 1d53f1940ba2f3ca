/*
 * Drives handleHostRequest, the single entry through which a host reaches an effect, with every
 * request number, and checks which overridable operation it reaches and what number comes back.
 * ProbeEffect logs each call it receives, with P and Q standing for probeBufferP and probeBufferQ,
 * so one parameterised table can compare a log and an answer per case. BareEffect, which overrides
 * nothing, shows the base answers. Further tests cover refusal of null pointers, program bounds,
 * the stored rate and block size, the EffectRecord filled by the base constructor, flag
 * declarations, and the record's function-pointer entries that forward into the effect.
 */
#include "tests/protocol/BareEffect.h"
#include "tests/protocol/ProbeEffect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <set>

namespace {

// Used where a case's float argument should not affect the result.
constexpr float kNoOpt = 0.0f;
// Passed through value for requests 42 and 69, whose operations take a second pointer that way;
// the probe logs it as Q.
const std::intptr_t kQ = reinterpret_cast<std::intptr_t>(probeBufferQ);

struct RequestCase {
    std::int32_t request;
    std::int32_t index;
    std::intptr_t value;
    float opt;
    const char* expectedCall; // the probe's log; empty when nothing may be called
    // The dispatcher's return value, widened to intptr_t before comparison.
    std::intptr_t expectedAnswer;
};

// Lets gtest name a failing parameter by its arguments instead of dumping raw bytes.
std::ostream& operator<<(std::ostream& out, const RequestCase& c) {
    return out << "request " << c.request << " index " << c.index << " value " << c.value;
}

// Cases expecting kA pass the operation's own answer straight through. The table also fixes
// several conversions. selectProgram refuses 4 and -1, and it refuses 2^32+1 rather than cutting
// it to its low 32 bits, which would give 1. Request 12 maps value 0 to deactivateAudio and any
// other value to activateAudio. Request 44 reduces value 2 to changeBypass(1).
constexpr std::intptr_t kA = ProbeEffect::kAnswer;

// Every request number the protocol defines, with the pointer argument P.
const RequestCase kRequests[] = {
    {0, 0, 0, kNoOpt, "onInstanceOpened()", 0},
    {1, 0, 0, kNoOpt, "onInstanceClosing()", 0},
    {2, 0, 3, kNoOpt, "selectProgram(3)", 0},
    {2, 0, 4, kNoOpt, "", 0},
    {2, 0, -1, kNoOpt, "", 0},
    {2, 0, (std::intptr_t{1} << 32) + 1, kNoOpt, "", 0},
    {3, 0, 0, kNoOpt, "currentProgramIndex()", kA},
    {4, 0, 0, kNoOpt, "renameCurrentProgram(P)", 0},
    {5, 0, 0, kNoOpt, "copyCurrentProgramName(P)", 0},
    {6, 7, 0, kNoOpt, "copyParameterUnit(7,P)", 0},
    {7, 7, 0, kNoOpt, "copyParameterValueText(7,P)", 0},
    {8, 7, 0, kNoOpt, "copyParameterTitle(7,P)", 0},
    {9, 7, 7, 7.0f, "", 0},
    {10, 0, 0, 48000.0f, "changeSampleRate(48000)", 0},
    {11, 0, 512, kNoOpt, "changeMaxBlockSize(512)", 0},
    {12, 0, 0, kNoOpt, "deactivateAudio()", 0},
    {12, 0, 2, kNoOpt, "activateAudio()", 0},
    {13, 0, 0, kNoOpt, "", 0},
    {14, 0, 0, kNoOpt, "", 0},
    {15, 0, 0, kNoOpt, "", 0},
    {16, 0, 0, kNoOpt, "", 0},
    {17, 0, 0, kNoOpt, "", 0},
    {18, 0, 0, kNoOpt, "", 0},
    {19, 0, 0, kNoOpt, "", 0},
    {20, 0, 0, kNoOpt, "", 0},
    {21, 0, 0, kNoOpt, "", 0},
    {22, 0, 0, kNoOpt, "", 0x4E764566},
    {23, 1, 0, kNoOpt, "exportStateBlock(P,1)", kA},
    {23, 0, 0, kNoOpt, "exportStateBlock(P,0)", kA},
    {24, 2, 100, kNoOpt, "importStateBlock(P,100,1)", kA},
    {25, 0, 0, kNoOpt, "consumeEvents(P)", kA},
    {26, 7, 0, kNoOpt, "parameterAutomatable(7)", 1},
    {27, 7, 0, kNoOpt, "parseParameterText(7,P)", 1},
    {28, 0, 0, kNoOpt, "", 0},
    {29, 9, 5, kNoOpt, "copyProgramNameAt(5,9,P)", 1},
    {30, 0, 0, kNoOpt, "", 0},
    {31, 0, 0, kNoOpt, "", 0},
    {32, 0, 0, kNoOpt, "", 0},
    {33, 7, 0, kNoOpt, "describeInput(7,P)", 1},
    {34, 7, 0, kNoOpt, "describeOutput(7,P)", 1},
    {35, 0, 0, kNoOpt, "pluginCategory()", kA},
    {36, 0, 0, kNoOpt, "", 0},
    {37, 0, 0, kNoOpt, "", 0},
    {38, 1, 3, kNoOpt, "offlineFilesNotice(P,3,1)", 1},
    {39, 0, 3, kNoOpt, "offlinePrepareTasks(P,3)", 1},
    {40, 0, 3, kNoOpt, "offlineRunTasks(P,3)", 1},
    {41, 0, 0, kNoOpt, "renderVariableIo(P)", 1},
    {42, 0, kQ, kNoOpt, "acceptChannelLayouts(Q,P)", 1},
    {43, 0, 0, kNoOpt, "", 0},
    {44, 0, 2, kNoOpt, "changeBypass(1)", 1},
    {44, 0, 0, kNoOpt, "changeBypass(0)", 1},
    {45, 0, 0, kNoOpt, "copyEffectName(P)", 1},
    {46, 0, 0, kNoOpt, "", 0},
    {47, 0, 0, kNoOpt, "copyMakerName(P)", 1},
    {48, 0, 0, kNoOpt, "copyProductName(P)", 1},
    {49, 0, 0, kNoOpt, "makerVersion()", kA},
    {50, 7, 3, 0.5f, "vendorExtension(7,3,P,0.5)", ProbeEffect::kVendorAnswer},
    {51, 0, 0, kNoOpt, "supportsCapability(P)", kA},
    {52, 0, 0, kNoOpt, "tailLength()", kA},
    {53, 0, 0, kNoOpt, "", 0},
    {54, 0, 0, kNoOpt, "", 0},
    {55, 0, 0, kNoOpt, "", 0},
    {56, 7, 0, kNoOpt, "describeParameter(7,P)", 1},
    {57, 0, 0, kNoOpt, "", 0},
    {58, 0, 0, kNoOpt, "interfaceVersion()", kA},
    {59, 0, 0, kNoOpt, "", 0},
    {60, 0, 0, kNoOpt, "", 0},
    {61, 0, 0, kNoOpt, "", 0},
    {62, 7, 0, kNoOpt, "copyMidiProgramName(7,P)", kA},
    {63, 7, 0, kNoOpt, "currentMidiProgram(7,P)", kA},
    {64, 7, 0, kNoOpt, "copyMidiProgramCategory(7,P)", kA},
    {65, 7, 0, kNoOpt, "midiProgramsChanged(7)", 1},
    {66, 7, 0, kNoOpt, "copyMidiKeyName(7,P)", 1},
    {67, 0, 0, kNoOpt, "programLoadStarting()", 1},
    {68, 0, 0, kNoOpt, "programLoadFinished()", 1},
    {69, 0, kQ, kNoOpt, "reportChannelLayouts(Q,P)", 1},
    {70, 0, 0, kNoOpt, "nextSubPluginName(P)", kA},
    {71, 0, 0, kNoOpt, "processingStarts()", kA},
    {72, 0, 0, kNoOpt, "processingStops()", kA},
    {73, 0, 4410, kNoOpt, "announceTotalFrames(4410)", kA},
    {74, 0, 1, 0.5f, "changePanLaw(1,0.5)", 1},
    {75, 0, 0, kNoOpt, "bankImportStarting(P)", kA},
    {76, 0, 0, kNoOpt, "programImportStarting(P)", kA},
    {77, 0, 32, kNoOpt, "changeSamplePrecision(32)", 1},
    {78, 0, 0, kNoOpt, "midiInputChannelCount()", kA},
    {79, 0, 0, kNoOpt, "midiOutputChannelCount()", kA},
    {80, 7, 7, 7.0f, "", 0},
    {1000, 7, 7, 7.0f, "", 0},
    {-1, 7, 7, 7.0f, "", 0},
    {std::numeric_limits<std::int32_t>::min(), 7, 7, 7.0f, "", 0},
};

// Parameterised over kRequests, so each row runs and reports as its own test.
class Dispatcher : public testing::TestWithParam<RequestCase> {};

TEST_P(Dispatcher, CallsOneOperationWithConvertedArgumentsAndConvertsItsAnswer) {
    const RequestCase& c = GetParam();
    // A fresh ProbeEffect per case keeps the log to this one request, and ptr is always
    // probeBufferP.
    ProbeEffect effect;
    const std::intptr_t answer =
        effect.handleHostRequest(c.request, c.index, c.value, probeBufferP, c.opt);
    // The log is compared exactly, so an extra call, a missing call or a wrong argument all fail
    // the case.
    EXPECT_EQ(effect.log, c.expectedCall);
    EXPECT_EQ(answer, c.expectedAnswer); // int32 answers arrive sign-extended
}

INSTANTIATE_TEST_SUITE_P(AllRequests, Dispatcher, testing::ValuesIn(kRequests));

TEST(DispatcherTable, CoversEveryRequestNumber) {
    std::set<std::int32_t> covered;
    for (const RequestCase& c : kRequests)
        covered.insert(c.request);
    // Fails for any number from 0 to 79 that has no row, so dropping a row cannot silently leave a
    // request untested.
    for (std::int32_t request = 0; request <= 79; ++request)
        EXPECT_TRUE(covered.count(request)) << "request " << request;
}

TEST(Dispatcher, RefusesNullPointersWhereAnOperationReadsOrWrites) {
    // Each listed request hands ptr to an operation that reads or writes through it. With ptr
    // null, the dispatcher must answer 0 without calling anything, even though index and value are
    // non-zero.
    for (std::int32_t request : {4, 5, 6, 7, 8, 13, 23, 24, 25, 29, 33, 34, 45, 47, 48, 51, 70}) {
        ProbeEffect effect;
        EXPECT_EQ(effect.handleHostRequest(request, 1, 1, nullptr, 0.0f), 0) << request;
        EXPECT_EQ(effect.log, "") << "request " << request;
    }
    // Text entry decides about a missing text itself.
    ProbeEffect effect;
    // Unlike the requests above, this one is forwarded with a null pointer, and the probe logs it
    // as null.
    EXPECT_EQ(effect.handleHostRequest(reqParseParameterText, 7, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(effect.log, "parseParameterText(7,null)");
}

// What a host gets from an effect that overrides nothing.
TEST(DispatcherDefaults, AnswerTheNeutralValues) {
    // Base answers of an effect that overrides nothing. Most are 0, but parameter automatable
    // answers 1, current MIDI program answers -1, and total frames echoes value back, including
    // -5.
    const struct {
        std::int32_t request;
        std::intptr_t value;
        std::intptr_t expected;
    } cases[] = {{reqCurrentProgram, 0, 0},
                 {reqIdentify, 0, 0x4E764566},
                 {reqGetStateBlock, 0, 0},
                 {reqSetStateBlock, 8, 0},
                 {reqEvents, 0, 0},
                 {reqParameterAutomatable, 0, 1},
                 {reqParseParameterText, 0, 0},
                 {reqProgramNameAt, 0, 0},
                 {reqOutputInfo, 0, 0},
                 {reqCategory, 0, 0},
                 {reqEffectName, 0, 0},
                 {reqMakerVersion, 0, 0},
                 {reqVendorExtension, 5, 0},
                 {reqCapability, 0, 0},
                 {reqInterfaceVersion, 0, 2400},
                 {reqCurrentMidiProgram, 0, -1},
                 {reqMidiProgramsChanged, 0, 0},
                 {reqTotalFrames, 4410, 4410},
                 {reqTotalFrames, -5, -5},
                 {reqMidiInputChannels, 0, 0}};
    // Each case builds a new effect, so state changed by one request cannot leak into the next.
    for (const auto& c : cases) {
        BareEffect effect;
        EXPECT_EQ(effect.handleHostRequest(c.request, 0, c.value, probeBufferP, 0.0f), c.expected)
            << "request " << c.request;
    }
}

TEST(DispatcherDefaults, CategoryFollowsTheInstrumentFlag) {
    BareEffect effect;
    // Setting the instrument flag changes the category answer from 0 to 2, and clearing it changes
    // it back.
    effect.declareInstrument(true);
    EXPECT_EQ(effect.handleHostRequest(reqCategory, 0, 0, nullptr, 0.0f), 2);
    effect.declareInstrument(false);
    EXPECT_EQ(effect.handleHostRequest(reqCategory, 0, 0, nullptr, 0.0f), 0);
}

TEST(DispatcherDefaults, ProgramSelectionStaysWithinTheProgramCount) {
    BareEffect effect(nullptr, 4);
    // Selects a program and then reads back the current program, so a refused selection shows as
    // an unchanged index.
    auto select = [&](std::intptr_t program) {
        EXPECT_EQ(effect.handleHostRequest(reqSelectProgram, 0, program, nullptr, 0.0f), 0);
        return effect.handleHostRequest(reqCurrentProgram, 0, 0, nullptr, 0.0f);
    };
    EXPECT_EQ(select(3), 3);
    // With 4 programs, 4 and -1 fall outside 0 to 3 and leave program 3 selected, while 0 is
    // accepted.
    EXPECT_EQ(select(4), 3);
    EXPECT_EQ(select(-1), 3);
    EXPECT_EQ(select(0), 0);
}

TEST(DispatcherDefaults, RateAndBlockSizeAreStored) {
    BareEffect effect;
    // These are the base values before the host has sent either request.
    EXPECT_EQ(effect.currentSampleRate(), 44100.0f);
    EXPECT_EQ(effect.currentBlockSize(), 1024);
    // The sample rate arrives in opt, and the block size arrives in value.
    effect.handleHostRequest(reqSampleRate, 0, 0, nullptr, 96000.0f);
    effect.handleHostRequest(reqBlockSize, 0, 64, nullptr, 0.0f);
    EXPECT_EQ(effect.currentSampleRate(), 96000.0f);
    EXPECT_EQ(effect.currentBlockSize(), 64);
}

TEST(DispatcherDefaults, ChannelLayoutReportStoresNullThroughBoth) {
    BareEffect effect;
    auto* in = reinterpret_cast<ChannelLayout*>(probeBufferP);
    auto* out = reinterpret_cast<ChannelLayout*>(probeBufferQ);
    // value carries the address of the input-layout pointer and ptr the address of the output one;
    // the base writes null through both and answers 0.
    EXPECT_EQ(effect.handleHostRequest(reqGetChannelLayouts, 0,
                                       reinterpret_cast<std::intptr_t>(&in), &out, 0.0f),
              0);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(out, nullptr);
}

TEST(Record, IsFilledByTheBaseConstructor) {
    // 3 programs and 5 parameters land in the record's counts, and the remaining fields hold fixed
    // base values.
    BareEffect effect(nullptr, 3, 5);
    const EffectRecord& r = *effect.effectRecord();
    EXPECT_EQ(r.magic, kEffectMagic);
    EXPECT_EQ(r.programCount, 3);
    EXPECT_EQ(r.parameterCount, 5);
    EXPECT_EQ(r.inputCount, 1);
    EXPECT_EQ(r.outputCount, 2);
    // Only the replacing-render flag is set at first; in particular no editor flag is set.
    EXPECT_EQ(r.flags, kFlagReplacingRender);
    EXPECT_EQ(r.uniqueId, 0x4E6F4566);
    EXPECT_EQ(r.effectVersion, 1);
    EXPECT_EQ(r.rateRatio, 1.0f);
    // effectObject points back at the effect, which the record's entries rely on to reach it.
    EXPECT_EQ(r.effectObject, &effect);
}

TEST(Record, DeclarationsSetAndClearTheirFlagOnly) {
    using Declare = void (AudioEffectX::*)(bool) noexcept;
    const struct {
        Declare declare;
        std::int32_t flag;
    } cases[] = {{&AudioEffectX::declareClipIndicator, kFlagHasClipIndicator},
                 {&AudioEffectX::declareMeter, kFlagHasMeter},
                 {&AudioEffectX::declareMonoCapable, kFlagMonoCapable},
                 {&AudioEffectX::declareReplacingRender, kFlagReplacingRender},
                 {&AudioEffectX::declareStateBlocks, kFlagStateBlocks},
                 {&AudioEffectX::declareInstrument, kFlagInstrument},
                 {&AudioEffectX::declareSilentWhenStopped, kFlagSilentWhenStopped},
                 {&AudioEffectX::declareAsyncRender, kFlagAsyncRender},
                 {&AudioEffectX::declareExternalBuffer, kFlagExternalBuffer},
                 {&AudioEffectX::declareDoubleRender, kFlagDoubleRender}};
    for (const auto& c : cases) {
        BareEffect effect;
        // before is the flags with the tested bit cleared, so each declaration must set and then
        // clear exactly its own bit and leave every other bit as it was.
        const std::int32_t before = effect.effectRecord()->flags & ~c.flag;
        (effect.*c.declare)(true);
        EXPECT_EQ(effect.effectRecord()->flags, before | c.flag) << c.flag;
        (effect.*c.declare)(false);
        EXPECT_EQ(effect.effectRecord()->flags, before) << c.flag;
    }
}

TEST(RecordEntries, ForwardEveryCallUnchanged) {
    ProbeEffect effect;
    // Each entry takes the record as its first argument and forwards to the effect it names. The
    // single log shows each call arrived once, in order, with unchanged arguments.
    EffectRecord* r = effect.effectRecord();
    auto* in = reinterpret_cast<float**>(probeBufferP);
    auto* out = reinterpret_cast<float**>(probeBufferQ);
    r->replacingEntry(r, in, out, 64);
    r->accumulateEntry(r, in, out, 32);
    r->doubleEntry(r, reinterpret_cast<double**>(in), reinterpret_cast<double**>(out), 16);
    r->parameterWriteEntry(r, 3, 0.25f);
    EXPECT_EQ(r->parameterReadEntry(r, 4), 0.75f);
    EXPECT_EQ(r->dispatchEntry(r, reqEffectName, 0, 0, probeBufferP, 0.0f), 1);
    EXPECT_EQ(effect.log, "renderReplacing(P,Q,64)renderAccumulating(P,Q,32)"
                          "renderReplacingDouble(P,Q,16)writeParameter(3,0.25)readParameter(4)"
                          "copyEffectName(P)");
}

TEST(RecordEntries, IgnoreANullRecord) {
    EffectRecord* none = nullptr;
    BareEffect effect;
    EffectRecord* r = effect.effectRecord();
    // Each entry is called through a live record but given a null one: dispatch answers 0,
    // parameter read answers 0.0, and the render entry is only required to return.
    EXPECT_EQ(r->dispatchEntry(none, reqIdentify, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(r->parameterReadEntry(none, 0), 0.0f);
    r->replacingEntry(none, nullptr, nullptr, 16);
}

} // namespace
