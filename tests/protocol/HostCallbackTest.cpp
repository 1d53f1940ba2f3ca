/*
 * Checks the wrappers an effect uses to call its host. Each one sends one request through the host
 * callback, with its arguments placed in index, value, ptr and opt, and turns the host's intptr_t
 * answer into its own result type. FakeHost records what it receives and replies with a set
 * answer. The kCases table gives, per wrapper, the expected request, the host's answer, the
 * expected result and the result when the effect was built without a callback. An effect must be
 * built with FakeHost::callback and then served before any wrapper runs. Later tests show that the
 * refresh wrappers store what they learn, and that activating audio asks the host for events only
 * for instruments and effects reporting MIDI support.
 */
#include "tests/protocol/BareEffect.h"
#include "tests/protocol/FakeHost.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

char bufferP[64];
void* const P = bufferP;
// Lets the host answer with P's own address, so wrappers returning a pointer can be checked to
// hand it back unchanged.
const auto kP = reinterpret_cast<std::intptr_t>(P);
// A writable string passed as the capability; the host must receive this very pointer.
char sizeWindow[] = "sizeWindow";

// Pointers become their address and integers or bools are widened, so every wrapper's result
// compares as a single intptr_t; true becomes 1.
template <class T> std::intptr_t widened(T result) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<std::intptr_t>(result);
    else
        return static_cast<std::intptr_t>(result);
}

// Calls a wrapper and widens its answer the way the table compares it.
template <class Call> std::function<std::intptr_t(BareEffect&)> wrapper(Call call) {
    return [call](BareEffect& e) -> std::intptr_t {
        // A void wrapper counts as 0, so its expected fields read 0 whatever the host answers.
        if constexpr (std::is_void_v<decltype(call(e))>) {
            call(e);
            return 0;
        } else {
            return widened(call(e));
        }
    };
}

struct WrapperCase {
    const char* name;
    std::function<std::intptr_t(BareEffect&)> call;
    std::optional<SentRequest> sent; // nothing when the wrapper must not send
    // What FakeHost replies to the one request the wrapper sends.
    std::intptr_t hostAnswer;
    // The wrapper's widened result, which differs from hostAnswer where the wrapper converts.
    // 0x100000007 becomes 7 for the 32-bit queries, askHostVersion turns 0 into 1, the wired
    // queries give 1 only for a host answer of 0, and bool results turn 2 or -1 into 1.
    std::intptr_t expected;
    // The result with no host: mostly 0, but askHostVersion and the wired queries give 1, and the
    // refresh wrappers return the stored 44100 and 1024.
    std::intptr_t withoutCallback;
};

// gtest prints a case by its name alone, since the std::function member has no readable form.
void PrintTo(const WrapperCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr std::intptr_t kWide = std::intptr_t{0x100000007}; // 7 in its low 32 bits

// Rows also fix where arguments go. hostOfflineStart(P,3,4) sends index 4 and value 3,
// hostOfflineRead's true becomes index 1, and askOutputWired differs from askInputWired only by
// value 1. Refresh answers of 0, -1, -5 or 2^32, whose low 32 bits are 0, leave the stored rate
// and block size alone. A null dialog or file pointer sends nothing and gives 0.
// askHostVendorExtension keeps all of kWide, unlike the narrowed queries.
const WrapperCase kCases[] = {
    {"writeParameterAndNotify", wrapper([](BareEffect& e) { e.writeParameterAndNotify(5, 0.25f); }),
     SentRequest{0, 5, 0, nullptr, 0.25f}, 9, 0, 0},
    {"askHostVersion", wrapper([](BareEffect& e) { return e.askHostVersion(); }), SentRequest{1},
     2400, 2400, 1},
    {"askHostVersion answered 0", wrapper([](BareEffect& e) { return e.askHostVersion(); }),
     SentRequest{1}, 0, 1, 1},
    {"askHostCurrentId", wrapper([](BareEffect& e) { return e.askHostCurrentId(); }),
     SentRequest{2}, kWide, 7, 0},
    {"giveHostIdle", wrapper([](BareEffect& e) { e.giveHostIdle(); }), SentRequest{3}, 1, 0, 0},
    {"askInputWired", wrapper([](BareEffect& e) { return e.askInputWired(3); }),
     SentRequest{4, 3, 0}, 0, 1, 1},
    {"askInputWired answered 1", wrapper([](BareEffect& e) { return e.askInputWired(3); }),
     SentRequest{4, 3, 0}, 1, 0, 1},
    {"askOutputWired", wrapper([](BareEffect& e) { return e.askOutputWired(3); }),
     SentRequest{4, 3, 1}, 5, 0, 1},
    {"requestEventDelivery", wrapper([](BareEffect& e) { e.requestEventDelivery(1); }),
     SentRequest{6, 0, 1}, 1, 0, 0},
    {"askTransportInfo", wrapper([](BareEffect& e) { return e.askTransportInfo(3); }),
     SentRequest{7, 0, 3}, kP, kP, 0},
    {"askTempoAt", wrapper([](BareEffect& e) { return e.askTempoAt(100); }),
     SentRequest{10, 0, 100}, 1200000, 1200000, 0},
    {"askAutomatableCount", wrapper([](BareEffect& e) { return e.askAutomatableCount(); }),
     SentRequest{11}, kWide, 7, 0},
    {"askParameterQuantization",
     wrapper([](BareEffect& e) { return e.askParameterQuantization(); }), SentRequest{12}, -1, -1,
     0},
    {"notifyIoChanged", wrapper([](BareEffect& e) { return e.notifyIoChanged(); }), SentRequest{13},
     0, 0, 0},
    {"requestIdleCalls", wrapper([](BareEffect& e) { return e.requestIdleCalls(); }),
     SentRequest{14}, 2, 1, 0},
    {"requestEditorResize", wrapper([](BareEffect& e) { return e.requestEditorResize(640, 480); }),
     SentRequest{15, 640, 480}, 1, 1, 0},
    {"refreshSampleRate", wrapper([](BareEffect& e) { return e.refreshSampleRate(); }),
     SentRequest{16}, 48000, 48000, 44100},
    {"refreshSampleRate answered 0", wrapper([](BareEffect& e) { return e.refreshSampleRate(); }),
     SentRequest{16}, 0, 44100, 44100},
    {"refreshSampleRate answered -1", wrapper([](BareEffect& e) { return e.refreshSampleRate(); }),
     SentRequest{16}, -1, 44100, 44100},
    {"refreshBlockSize", wrapper([](BareEffect& e) { return e.refreshBlockSize(); }),
     SentRequest{17}, 256, 256, 1024},
    {"refreshBlockSize answered 0", wrapper([](BareEffect& e) { return e.refreshBlockSize(); }),
     SentRequest{17}, 0, 1024, 1024},
    {"refreshBlockSize answered -5", wrapper([](BareEffect& e) { return e.refreshBlockSize(); }),
     SentRequest{17}, -5, 1024, 1024},
    {"refreshBlockSize answered 2^32", wrapper([](BareEffect& e) { return e.refreshBlockSize(); }),
     SentRequest{17}, std::intptr_t{1} << 32, 1024, 1024},
    {"askInputLatency", wrapper([](BareEffect& e) { return e.askInputLatency(); }), SentRequest{18},
     64, 64, 0},
    {"askOutputLatency", wrapper([](BareEffect& e) { return e.askOutputLatency(); }),
     SentRequest{19}, 128, 128, 0},
    {"askPreviousPlugin", wrapper([](BareEffect& e) { return e.askPreviousPlugin(2); }),
     SentRequest{20}, kP, kP, 0},
    {"askNextPlugin", wrapper([](BareEffect& e) { return e.askNextPlugin(2); }), SentRequest{21},
     kP, kP, 0},
    {"askHostRenderMode", wrapper([](BareEffect& e) { return e.askHostRenderMode(); }),
     SentRequest{22}, 1, 1, 0},
    {"askProcessLevel", wrapper([](BareEffect& e) { return e.askProcessLevel(); }), SentRequest{23},
     2, 2, 0},
    {"askAutomationMode", wrapper([](BareEffect& e) { return e.askAutomationMode(); }),
     SentRequest{24}, 3, 3, 0},
    {"hostOfflineStart", wrapper([](BareEffect& e) { return e.hostOfflineStart(P, 3, 4); }),
     SentRequest{25, 4, 3, P}, 1, 1, 0},
    {"hostOfflineRead", wrapper([](BareEffect& e) { return e.hostOfflineRead(P, 5, true); }),
     SentRequest{26, 1, 5, P}, 1, 1, 0},
    {"hostOfflineWrite", wrapper([](BareEffect& e) { return e.hostOfflineWrite(P, 5); }),
     SentRequest{27, 0, 5, P}, 0, 0, 0},
    {"hostOfflinePass", wrapper([](BareEffect& e) { return e.hostOfflinePass(); }), SentRequest{28},
     1, 1, 0},
    {"hostOfflineMetaPass", wrapper([](BareEffect& e) { return e.hostOfflineMetaPass(); }),
     SentRequest{29}, 1, 1, 0},
    {"requestOutputSampleRate", wrapper([](BareEffect& e) { e.requestOutputSampleRate(96000.0f); }),
     SentRequest{30, 0, 0, nullptr, 96000.0f}, 1, 0, 0},
    {"askHostOutputLayout", wrapper([](BareEffect& e) { return e.askHostOutputLayout(); }),
     SentRequest{31}, kP, kP, 0},
    {"askHostMakerName", wrapper([](BareEffect& e) { return e.askHostMakerName(bufferP); }),
     SentRequest{32, 0, 0, P}, 1, 1, 0},
    {"askHostProductName", wrapper([](BareEffect& e) { return e.askHostProductName(bufferP); }),
     SentRequest{33, 0, 0, P}, 0, 0, 0},
    {"askHostMakerVersion", wrapper([](BareEffect& e) { return e.askHostMakerVersion(); }),
     SentRequest{34}, kWide, 7, 0},
    {"askHostVendorExtension",
     wrapper([](BareEffect& e) { return e.askHostVendorExtension(1, 2, P, 0.5f); }),
     SentRequest{35, 1, 2, P, 0.5f}, kWide, kWide, 0},
    {"askHostCapability", wrapper([](BareEffect& e) { return e.askHostCapability(sizeWindow); }),
     SentRequest{37, 0, 0, sizeWindow}, -1, 1, 0},
    {"askHostCapability answered 0",
     wrapper([](BareEffect& e) { return e.askHostCapability(sizeWindow); }),
     SentRequest{37, 0, 0, sizeWindow}, 0, 0, 0},
    {"askHostLanguage", wrapper([](BareEffect& e) { return e.askHostLanguage(); }), SentRequest{38},
     2, 2, 0},
    {"openHostWindow", wrapper([](BareEffect& e) { return e.openHostWindow(P); }),
     SentRequest{39, 0, 0, P}, kP, kP, 0},
    {"closeHostWindow", wrapper([](BareEffect& e) { return e.closeHostWindow(P); }),
     SentRequest{40, 0, 0, P}, 1, 1, 0},
    {"askHostDirectory", wrapper([](BareEffect& e) { return e.askHostDirectory(); }),
     SentRequest{41}, kP, kP, 0},
    {"requestDisplayRefresh", wrapper([](BareEffect& e) { return e.requestDisplayRefresh(); }),
     SentRequest{42}, 1, 1, 0},
    {"notifyEditBegin", wrapper([](BareEffect& e) { return e.notifyEditBegin(9); }),
     SentRequest{43, 9}, -1, 1, 0},
    {"notifyEditEnd", wrapper([](BareEffect& e) { return e.notifyEditEnd(9); }), SentRequest{44, 9},
     1, 1, 0},
    {"openHostFileDialog", wrapper([](BareEffect& e) { return e.openHostFileDialog(P); }),
     SentRequest{45, 0, 0, P}, 1, 1, 0},
    {"openHostFileDialog without dialog",
     wrapper([](BareEffect& e) { return e.openHostFileDialog(nullptr); }), std::nullopt, 1, 0, 0},
    {"closeHostFileDialog", wrapper([](BareEffect& e) { return e.closeHostFileDialog(P); }),
     SentRequest{46, 0, 0, P}, 1, 1, 0},
    {"closeHostFileDialog without dialog",
     wrapper([](BareEffect& e) { return e.closeHostFileDialog(nullptr); }), std::nullopt, 1, 0, 0},
    {"askHostStateFile", wrapper([](BareEffect& e) { return e.askHostStateFile(P); }),
     SentRequest{48, 0, 0, P}, 1, 1, 0},
    {"askHostStateFile without file",
     wrapper([](BareEffect& e) { return e.askHostStateFile(nullptr); }), std::nullopt, 1, 0, 0},
    {"askHostInputLayout", wrapper([](BareEffect& e) { return e.askHostInputLayout(); }),
     SentRequest{49}, kP, kP, 0},
};

// Parameterised over kCases, so each wrapper row runs under both tests below.
class HostCallbackWrapper : public testing::TestWithParam<WrapperCase> {};

TEST_P(HostCallbackWrapper, SendsItsArgumentsAndConvertsTheAnswer) {
    const WrapperCase& c = GetParam();
    FakeHost host;
    host.answer = c.hostAnswer;
    // The effect must be built with FakeHost::callback, or the wrapper's request would never reach
    // this host.
    BareEffect effect(FakeHost::callback);
    // serve links the host to the effect's record; only after this can the callback route requests
    // to answerRequest.
    host.serve(effect);

    EXPECT_EQ(c.call(effect), c.expected);
    if (c.sent) {
        // Exactly one request is allowed, so a wrapper that retries or sends a second request
        // fails.
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(host.sent[0], *c.sent);
    } else {
        EXPECT_TRUE(host.sent.empty());
    }
}

TEST_P(HostCallbackWrapper, AnswersItsDefaultWithoutACallback) {
    const WrapperCase& c = GetParam();
    BareEffect effect;
    // Without a callback each wrapper must still return, and answer the fixed default in
    // withoutCallback.
    EXPECT_EQ(c.call(effect), c.withoutCallback);
}

INSTANTIATE_TEST_SUITE_P(Table, HostCallbackWrapper, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WrapperCase>& info) {
                             // Test names allow only letters, digits and underscores, so
                             // "askHostVersion answered 0" becomes askHostVersion_answered_0.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(HostCallbackWrappers, RequestsTheHostStateTheyRefresh) {
    FakeHost host;
    BareEffect effect(FakeHost::callback);
    host.serve(effect);
    // The answer is changed before each refresh, so each stored value can only have come from its
    // own request.
    host.answer = 48000;
    effect.refreshSampleRate();
    host.answer = 256;
    effect.refreshBlockSize();
    EXPECT_EQ(effect.currentSampleRate(), 48000.0f);
    EXPECT_EQ(effect.currentBlockSize(), 256);
}

// An effect whose MIDI capability answer is set by the test.
class MidiCapableEffect : public BareEffect {
public:
    MidiCapableEffect(std::int32_t capability)
        : BareEffect(FakeHost::callback), capability(capability) {}
    // Answers the set value for every capability string, so the test controls the MIDI check
    // without knowing which string is asked.
    std::int32_t supportsCapability(const char*) noexcept override { return capability; }

private:
    std::int32_t capability;
};

TEST(Activation, AsksForEventsOnlyForInstrumentsAndMidiReceivers) {
    const struct {
        bool instrument;
        std::int32_t capability;
        bool asks;
    } cases[] = {{true, 0, true},   {true, -1, true},   {false, 1, true},
                 {false, 0, false}, {false, -1, false}, {false, 2, false}};
    for (const auto& c : cases) {
        FakeHost host;
        MidiCapableEffect effect(c.capability);
        host.serve(effect);
        // The flag is set after serving and before activation, since the activation request is
        // what reads it.
        effect.declareInstrument(c.instrument);
        // Value 1 activates audio and the answer stays 0; the only request the host may see is
        // hostWantEvents with value 1, or none at all.
        EXPECT_EQ(effect.handleHostRequest(reqAudioActive, 0, 1, nullptr, 0.0f), 0);
        const SentRequest wantEvents{hostWantEvents, 0, 1};
        EXPECT_EQ(host.sent, c.asks ? std::vector{wantEvents} : std::vector<SentRequest>{})
            << "instrument " << c.instrument << " capability " << c.capability;
    }
}

} // namespace
