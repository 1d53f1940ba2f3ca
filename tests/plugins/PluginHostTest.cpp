// Loads the built plug-ins with dlopen and checks them through the entry function, the record
// and the requests only, as a host would.
#include "protocol/KytProtocol.h"
#include "protocol/host/PluginLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The callback's answer to the version request. SetUp puts it back to 2400 because one test sets
// it to 0 and the variable outlives each test.
std::intptr_t versionAnswer = 2400;

std::intptr_t host(EffectRecord*, std::int32_t request, std::int32_t, std::intptr_t, void*, float) {
    return request == hostVersion ? versionAnswer : 0;
}

// One plug-in instance, closed through request 1 unless the test closes it first.
class Instance {
public:
    // A null entry leaves record null, and the destructor then sends nothing. Each test asserts
    // record is set before it makes any request.
    explicit Instance(PluginMainFunction entry) : record(entry ? entry(host) : nullptr) {}
    ~Instance() {
        if (record)
            close();
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    std::intptr_t request(std::int32_t number, std::int32_t index = 0, std::intptr_t value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
        return record->dispatchEntry(record, number, index, value, ptr, opt);
    }
    // Fills the buffer with 'x' first, so the result ends at the first zero the plug-in wrote, or
    // spans the whole buffer if it wrote none. strnlen keeps the read inside the buffer.
    std::string text(std::int32_t number, std::int32_t index = 0) {
        char buffer[kNameTextSize];
        std::memset(buffer, 'x', sizeof buffer);
        request(number, index, 0, buffer);
        return std::string(buffer, strnlen(buffer, sizeof buffer));
    }
    std::intptr_t close() { return request(reqClose); }

    EffectRecord* record;
};

// The values one instrument's record and requests must report. Cases that leave editorWidth at 0
// expect every editor request to answer 0.
struct PluginCase {
    const char* name;
    const char* path;
    std::int32_t programs, parameters, outputs, flags, uniqueId;
    const char* effectName;
    const char* makerName;
    const char* productName;
    std::int32_t makerVersion;
    std::vector<const char*> capabilities; // answered 1
    const char* outputLabel;               // followed by 1, 2, ...
    bool exportsMain;
    std::int16_t editorWidth = 0; // 0: no editor window to offer
    std::int16_t editorHeight = 0;
};

void PrintTo(const PluginCase& c, std::ostream* out) {
    *out << c.name;
}

// One case per built instrument. The two differ in program, parameter and output counts, in which
// capabilities they answer, and in whether they export main.
const PluginCase kPlugins[] = {
    {"tarsk",
     TARSK_PLUGIN,
     1,
     592,
     8,
     0x131,
     0x50656C6C,
     "Tarsk",
     "Halvern",
     "Tarsk Soft Synth",
     0x2000000,
     {"sendKytEvents", "sendKytMidiEvent", "receiveKytEvents", "receiveKytMidiEvent"},
     "Tarsk ",
     false,
     765,
     338},
    {"ostrel",
     OSTREL_PLUGIN,
     16,
     6,
     2,
     0x111,
     0x61566153,
     "Ostrel",
     "Halvern Media Technologies",
     "Ostrel Virtual Instrument",
     0x01010133,
     {"receiveKytEvents", "receiveKytMidiEvent"},
     "Ostrel ",
     true,
     413,
     256},
};

class Plugin : public testing::TestWithParam<PluginCase> {
protected:
    void SetUp() override {
        versionAnswer = 2400;
        ASSERT_NE(entry, nullptr);
    }

    // Each test opens the library afresh. SetUp fails the test before its body runs if no entry
    // was found.
    kyt::PluginLibrary library{GetParam().path};
    PluginMainFunction entry = library.entry();
};

// Reads the record as raw bytes at fixed offsets, so the protocol's layout is checked and not only
// the field names. The tag sits at 0, the counts at 40 to 56, the rate ratio at 92, the id and
// version at 112 and 116, and the stretches between must be zero.
TEST_P(Plugin, RecordReadsAsTheProtocolLaysItOut) {
    const PluginCase& c = GetParam();
    Instance instance(entry);
    ASSERT_NE(instance.record, nullptr);
    std::array<unsigned char, sizeof(EffectRecord)> bytes;
    std::memcpy(bytes.data(), instance.record, bytes.size());
    auto int32At = [&](std::size_t offset) {
        std::int32_t v;
        std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    };
    auto allZero = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (bytes[i] != 0)
                return false;
        return true;
    };

    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "PtyK");
    EXPECT_EQ(int32At(40), c.programs);
    EXPECT_EQ(int32At(44), c.parameters);
    EXPECT_EQ(int32At(48), 0); // inputs
    EXPECT_EQ(int32At(52), c.outputs);
    EXPECT_EQ(int32At(56), c.flags);
    EXPECT_EQ(int32At(80), 0); // latency
    // Copied out byte by byte, as int32At does, rather than read through a cast pointer. Exact
    // equality holds because 1.0f is stored exactly.
    float rateRatio;
    std::memcpy(&rateRatio, bytes.data() + 92, sizeof rateRatio);
    EXPECT_EQ(rateRatio, 1.0f);
    EXPECT_EQ(int32At(112), c.uniqueId);
    EXPECT_EQ(int32At(116), 1); // version
    EXPECT_TRUE(allZero(4, 8));
    EXPECT_TRUE(allZero(60, 80));   // padding, reserved1, reserved2
    EXPECT_TRUE(allZero(84, 92));   // qualities
    EXPECT_TRUE(allZero(104, 112)); // hostData
    EXPECT_TRUE(allZero(136, 192)); // reserved
    const EffectRecord& r = *instance.record;
    EXPECT_NE(r.effectObject, nullptr);
    for (const void* fn : {reinterpret_cast<const void*>(r.dispatchEntry),
                           reinterpret_cast<const void*>(r.accumulateEntry),
                           reinterpret_cast<const void*>(r.parameterWriteEntry),
                           reinterpret_cast<const void*>(r.parameterReadEntry),
                           reinterpret_cast<const void*>(r.replacingEntry),
                           reinterpret_cast<const void*>(r.doubleEntry)})
        EXPECT_NE(fn, nullptr);
}

TEST_P(Plugin, TellsTheHostWhatItIs) {
    const PluginCase& c = GetParam();
    Instance instance(entry);
    ASSERT_NE(instance.record, nullptr);
    EXPECT_EQ(instance.text(reqEffectName), c.effectName);
    EXPECT_EQ(instance.text(reqMakerName), c.makerName);
    EXPECT_EQ(instance.text(reqProductName), c.productName);
    EXPECT_EQ(instance.request(reqMakerVersion), c.makerVersion);
    EXPECT_EQ(instance.request(reqCategory), 2);
    EXPECT_EQ(instance.request(reqInterfaceVersion), 2400);
    EXPECT_EQ(instance.request(reqIdentify), 0x4E764566);

    // Every capability the case lists must answer 1. Those below, including the empty string and a
    // plural of a listed name, must answer -1.
    for (const char* capability : c.capabilities)
        EXPECT_EQ(instance.request(reqCapability, 0, 0, const_cast<char*>(capability)), 1)
            << capability;
    for (const char* other : {"offline", "sizeWindow", "receiveKytMidiEvents", ""}) {
        EXPECT_EQ(instance.request(reqCapability, 0, 0, const_cast<char*>(other)), -1) << other;
    }
}

TEST_P(Plugin, LabelsEachOutput) {
    const PluginCase& c = GetParam();
    Instance instance(entry);
    ASSERT_NE(instance.record, nullptr);
    // Labels are the case's prefix plus a number from 1, so index 0 with "Tarsk " must read "Tarsk
    // 1".
    for (std::int32_t i = 0; i < c.outputs; ++i) {
        PinInfo info{};
        ASSERT_EQ(instance.request(reqOutputInfo, i, 0, &info), 1) << i;
        EXPECT_EQ(std::string(info.label), c.outputLabel + std::to_string(i + 1));
        EXPECT_EQ(info.flags, kPinIsActive | kPinIsStereo);
    }
    // The index equal to the count and -1 must both answer 0. The label must still start with the
    // 'x' filled in beforehand, and the flags must stay zero.
    for (std::int32_t outside : {c.outputs, -1}) {
        PinInfo info{};
        std::memset(info.label, 'x', sizeof info.label);
        EXPECT_EQ(instance.request(reqOutputInfo, outside, 0, &info), 0) << outside;
        EXPECT_EQ(info.label[0], 'x');
        EXPECT_EQ(info.flags, 0);
    }
    PinInfo input{};
    EXPECT_EQ(instance.request(reqInputInfo, 0, 0, &input), 0);
}

TEST_P(Plugin, EditorAnswersWithItsSizeOrNotAtAll) {
    const PluginCase& c = GetParam();
    Instance instance(entry);
    ASSERT_NE(instance.record, nullptr);
    // rect starts out pointing at a local. The plug-in writes through &rect, so the test can see
    // whether it stored null or a rectangle of its own.
    EditorRect some{};
    EditorRect* rect = &some;
    if (c.editorWidth == 0) {
        EXPECT_EQ(instance.request(reqEditorRect, 0, 0, &rect), 0);
        EXPECT_EQ(rect, nullptr);
        char window[8];
        EXPECT_EQ(instance.request(reqEditorOpen, 0, 0, window), 0);
        EXPECT_EQ(instance.request(reqEditorIdle), 0);
        EXPECT_EQ(instance.request(reqEditorClose), 0);
        return;
    }
    // The size is known before the editor opens.
    ASSERT_EQ(instance.request(reqEditorRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, c.editorHeight);
    EXPECT_EQ(rect->right, c.editorWidth);
    // Without a host window the editor draws offscreen.
    EXPECT_EQ(instance.request(reqEditorOpen, 0, 0, nullptr), 1);
    EXPECT_EQ(instance.request(reqEditorIdle), 0);
    EXPECT_EQ(instance.request(reqEditorClose), 0);
}

TEST_P(Plugin, RendersSilenceIntoEveryOutput) {
    const PluginCase& c = GetParam();
    Instance instance(entry);
    ASSERT_NE(instance.record, nullptr);
    constexpr std::int32_t kFrames = 64;
    // Every sample starts at 0.5, so silence must actually be written. One extra frame per channel
    // past kFrames must keep its 0.5, which catches writes beyond the block.
    std::vector<std::vector<float>> channels(c.outputs, std::vector<float>(kFrames + 1, 0.5f));
    std::vector<float*> outputs;
    for (auto& channel : channels)
        outputs.push_back(channel.data());
    // The rate, block size and audio-on request are sent before rendering. The processing-start
    // request is never sent here.
    instance.request(reqSampleRate, 0, 0, nullptr, 48000.0f);
    instance.request(reqBlockSize, 0, kFrames);
    instance.request(reqAudioActive, 0, 1);
    instance.record->replacingEntry(instance.record, nullptr, outputs.data(), kFrames);
    for (const auto& channel : channels) {
        for (std::int32_t i = 0; i < kFrames; ++i)
            ASSERT_EQ(channel[i], 0.0f) << "frame " << i;
        EXPECT_EQ(channel[kFrames], 0.5f); // nothing past the block
    }
    instance.request(reqAudioActive, 0, 0);
}

TEST_P(Plugin, InstancesAreIndependentAndCloseAnswersOne) {
    Instance first(entry);
    Instance second(entry);
    ASSERT_NE(first.record, nullptr);
    ASSERT_NE(second.record, nullptr);
    EXPECT_NE(first.record, second.record);
    EXPECT_NE(first.record->effectObject, second.record->effectObject);

    // Renaming program 0 through the first instance must leave the second's program name as it
    // was.
    const std::string secondName = second.text(reqProgramName);
    char renamed[kProgramNameSize] = "Renamed";
    first.request(reqRenameProgram, 0, 0, renamed);
    EXPECT_EQ(second.text(reqProgramName), secondName);

    // After a close answers 1, record is cleared so the destructor does not close the instance a
    // second time. The second instance must still answer after the first has gone.
    EXPECT_EQ(first.close(), 1);
    first.record = nullptr;
    EXPECT_EQ(second.text(reqEffectName), GetParam().effectName);
    EXPECT_EQ(second.close(), 1);
    second.record = nullptr;
}

TEST_P(Plugin, RefusesAHostAnsweringVersionZero) {
    versionAnswer = 0;
    // The entry must return no record both when the host reports version 0 and when no host
    // callback is given.
    EXPECT_EQ(entry(host), nullptr);
    EXPECT_EQ(entry(nullptr), nullptr);
}

TEST_P(Plugin, ExportsMainOnlyWhereItShould) {
    const PluginCase& c = GetParam();
    // Where the case expects it, main must be the very same function as the entry. Otherwise the
    // symbol must be absent.
    const auto main = reinterpret_cast<PluginMainFunction>(library.symbol("main"));
    if (c.exportsMain)
        EXPECT_EQ(main, entry);
    else
        EXPECT_EQ(main, nullptr);
}

// Names each instantiated test after its case, such as tarsk or ostrel.
INSTANTIATE_TEST_SUITE_P(BothInstruments, Plugin, testing::ValuesIn(kPlugins),
                         [](const testing::TestParamInfo<PluginCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Tarsk, RenamedProgramKeepsItsNameWithinTheHostBuffer) {
    const kyt::PluginLibrary library(TARSK_PLUGIN);
    Instance instance(library.entry());
    ASSERT_NE(instance.record, nullptr);
    EXPECT_FALSE(instance.text(reqProgramName).empty());

    char renamed[kProgramNameSize] = "Strings and Pads";
    instance.request(reqRenameProgram, 0, 0, renamed);
    EXPECT_EQ(instance.text(reqProgramName), "Strings and Pads");

    std::string tooLong(200, 'n'); // a host that ignores the 64-byte limit
    instance.request(reqRenameProgram, 0, 0, tooLong.data());
    // The stored name keeps only kProgramNameSize - 1 characters, leaving room for the terminating
    // zero.
    EXPECT_EQ(instance.text(reqProgramName), std::string(kProgramNameSize - 1, 'n'));
}

} // namespace
