// The synthesizer's parameters: what every id writes and sets off, how host indices map onto
// channels, the channel and instrument settings of the editor, titles and reports to the host.
#include "tests/synth/engine/EngineFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace Halvern {
namespace {

// Which update a write makes: none, pitch, modulation or full for the voices sounding the program,
// or channel when it goes to the written channel's state instead.
enum class Reaction { none, pitch, modulation, full, channel };

struct ParameterRow {
    std::int32_t id;
    float ProgramRecord::*field; // null for a switch
    // The mask of the switch in program.switches, used only when field is null.
    std::uint32_t bit;
    Reaction reaction; // of the sounding voices of the program, or of the written channel
    // The MIDI controller that writes this parameter, or -1 when none does.
    std::int32_t controller;
};

// As the synthesizer's documentation lists them.
const ParameterRow kRows[] = {
    {0, &ProgramRecord::tune, 0, Reaction::pitch, 9},
    {1, &ProgramRecord::glide, 0, Reaction::none, 5},
    {2, &ProgramRecord::modmix, 0, Reaction::modulation, 35},
    {3, &ProgramRecord::osc1Range, 0, Reaction::pitch, 28},
    {4, &ProgramRecord::osc2Range, 0, Reaction::pitch, 29},
    {5, &ProgramRecord::osc3Range, 0, Reaction::pitch, 30},
    {6, &ProgramRecord::osc2Frequency, 0, Reaction::pitch, 31},
    {7, &ProgramRecord::osc3Frequency, 0, Reaction::pitch, 33},
    {8, &ProgramRecord::osc1Wave, 0, Reaction::full, 24},
    {9, &ProgramRecord::osc2Wave, 0, Reaction::full, 25},
    {10, &ProgramRecord::osc3Wave, 0, Reaction::full, 26},
    {11, &ProgramRecord::osc1Volume, 0, Reaction::full, 20},
    {12, &ProgramRecord::osc2Volume, 0, Reaction::full, 21},
    {13, &ProgramRecord::osc3Volume, 0, Reaction::full, 22},
    {14, &ProgramRecord::spread, 0, Reaction::channel, 44},
    {15, &ProgramRecord::noiseVolume, 0, Reaction::full, 23},
    {16, &ProgramRecord::cutoff, 0, Reaction::full, 74},
    {17, &ProgramRecord::resonance, 0, Reaction::full, 71},
    {18, &ProgramRecord::filterAmount, 0, Reaction::channel, 18},
    {19, &ProgramRecord::filterAttack, 0, Reaction::channel, 37},
    {20, &ProgramRecord::filterDecay, 0, Reaction::channel, 38},
    {21, &ProgramRecord::filterSustain, 0, Reaction::channel, 39},
    {22, &ProgramRecord::filterVelocity, 0, Reaction::none, 15},
    {23, &ProgramRecord::ampAttack, 0, Reaction::channel, 40},
    {24, &ProgramRecord::ampDecay, 0, Reaction::channel, 41},
    {25, &ProgramRecord::ampSustain, 0, Reaction::channel, 42},
    {26, &ProgramRecord::ampVelocity, 0, Reaction::full, 19},
    {27, &ProgramRecord::bendRange, 0, Reaction::none, -1},
    {28, nullptr, 0x1, Reaction::modulation, 34},
    {29, nullptr, 0x2, Reaction::full, 36},
    {30, nullptr, 0x80, Reaction::full, 27},
    {31, nullptr, 0x100, Reaction::modulation, 12},
    {32, nullptr, 0x200, Reaction::full, 13},
    {33, nullptr, 0x400, Reaction::full, 14},
    {34, nullptr, 0x1000, Reaction::full, 43},
    {35, nullptr, 0x800, Reaction::full, 126},
    {36, nullptr, 0x2000, Reaction::full, 11},
};

using ProgramParameters = EngineFixture;

// Each channel owns 37 consecutive host indices, so channel 15's id 36 is 15 * 37 + 36 = 591 and
// 592 is the first index past the end.
std::int32_t hostIndex(std::int32_t channel, std::int32_t id) {
    return channel * 37 + id;
}

// The counters are zeroed before each row, so the checks count only the write under test.
void resetUpdates(ProbeVoice& voice) {
    voice.pitchUpdates = voice.modulationUpdates = voice.fullUpdates = 0;
}

// Channels 2 and 5 share program 9; channel 3 plays program 4. A note sounds on 5 and on 3; the
// host writes through channel 2.
TEST_F(ProgramParameters, EveryIdWritesItsFieldAndUpdatesWhatItsRowSays) {
    selectProgram(2, 9);
    selectProgram(5, 9);
    selectProgram(3, 4);
    noteOn(5, 60);
    noteOn(3, 60);
    ProbeVoice* shared = voiceOf(5, 60);
    ProbeVoice* other = voiceOf(3, 60);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(other, nullptr);
    const ProgramRecord& program = engine->program(9);

    for (const ParameterRow& row : kRows) {
        SCOPED_TRACE("id " + std::to_string(row.id));
        const bool isSwitch = row.field == nullptr;
        auto stored = [&] {
            // A switch reads as 1 when its bit is set and 0 otherwise, so the same comparisons
            // serve fields and switches.
            return isSwitch ? ((program.switches & row.bit) != 0 ? 1.0f : 0.0f)
                            : program.*row.field;
        };
        // Switches go off first, so a switch that is on by default is really written.
        effect->writeParameter(hostIndex(2, row.id), 0.0f);
        EXPECT_EQ(stored(), 0.0f);
        resetUpdates(*shared);
        resetUpdates(*other);
        const double spreadBefore = engine->channelState(5).spread;
        static_cast<void>(effect->takeParametersChanged());

        // A switch written 0.2 reads back as 1.0, so the value tells apart a switch that is set
        // from a field that merely stores 0.6.
        effect->writeParameter(hostIndex(2, row.id), isSwitch ? 0.2f : 0.6f);
        const float expected = isSwitch ? 1.0f : 0.6f;
        EXPECT_EQ(stored(), expected);
        // Channel 5 shares program 9 with channel 2, so reading through channel 5's index must
        // give the value written through channel 2.
        EXPECT_EQ(effect->readParameter(hostIndex(5, row.id)), expected);
        EXPECT_TRUE(effect->takeParametersChanged());
        EXPECT_EQ(shared->pitchUpdates, row.reaction == Reaction::pitch ? 1 : 0);
        EXPECT_EQ(shared->modulationUpdates, row.reaction == Reaction::modulation ? 1 : 0);
        EXPECT_EQ(shared->fullUpdates, row.reaction == Reaction::full ? 1 : 0);
        // Channel 3 plays program 4, so no write to program 9 may reach its voice.
        EXPECT_EQ(other->pitchUpdates + other->modulationUpdates + other->fullUpdates, 0);
        // Spread is a channel reaction: it goes to channel 2's state, not to channel 5's, even
        // though both play program 9.
        if (row.id == ParameterId::spread) {
            EXPECT_EQ(engine->channelState(2).spread, 0.6f);
            EXPECT_EQ(engine->channelState(5).spread, spreadBefore);
        }

        // The value is zeroed first so that the controller's 127 is seen to write it, through
        // channel 5 this time.
        effect->writeParameter(hostIndex(2, row.id), 0.0f);
        if (row.controller >= 0) {
            controller(5, row.controller, 127);
            EXPECT_EQ(stored(), 1.0f) << "controller " << row.controller;
        }
    }
}

TEST_F(ProgramParameters, EnvelopeSettingsGoToTheWrittenChannelOnly) {
    selectProgram(2, 9);
    selectProgram(5, 9);
    const struct {
        std::int32_t id;
        bool filter;
        float (ADSR::*setting)() const;
        float expected; // after writing 0.6
    } cases[] = {
        {ParameterId::filterAmount, true, &ADSR::levelSetting, 0.6f * 0.6f * 0.5f},
        {ParameterId::filterAttack, true, &ADSR::attackSetting, 0.6f},
        {ParameterId::filterDecay, true, &ADSR::decaySetting, 0.6f},
        {ParameterId::filterSustain, true, &ADSR::sustainSetting, 0.6f},
        {ParameterId::vcaAttack, false, &ADSR::attackSetting, 0.6f},
        {ParameterId::vcaDecay, false, &ADSR::decaySetting, 0.6f},
        {ParameterId::vcaSustain, false, &ADSR::sustainSetting, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        auto envelope = [&](std::int32_t channel) -> ADSR& {
            return c.filter ? static_cast<ADSR&>(engine->filterEnvelope(channel))
                            : engine->ampEnvelope(channel);
        };
        const float untouched = (envelope(5).*c.setting)();
        effect->writeParameter(hostIndex(2, c.id), 0.6f);
        // The filter amount becomes the level 0.6 * 0.6 * 0.5 = 0.18, while the other settings
        // pass through as written.
        EXPECT_FLOAT_EQ((envelope(2).*c.setting)(), c.expected);
        EXPECT_EQ((envelope(5).*c.setting)(), untouched);
    }
    // The amplifier level stays 2.0 whatever the writes above.
    EXPECT_EQ(engine->ampEnvelope(2).levelSetting(), 2.0f);
}

TEST_F(ProgramParameters, ReleaseSwitchTiesBothReleasesToTheAmplifierDecay) {
    PellADSR& amp = engine->ampEnvelope(0);
    PellADSR& filter = engine->filterEnvelope(0);
    effect->writeParameter(ParameterId::vcaDecay, 0.4f);
    // With the release switch off, the amplifier release stays at its default 0.1 whatever the
    // decay.
    EXPECT_EQ(amp.releaseSetting(), 0.1f);

    effect->writeParameter(ParameterId::adsrRelease, 1.0f);
    EXPECT_EQ(amp.releaseSetting(), 0.4f);
    EXPECT_EQ(filter.releaseSetting(), 0.4f);
    effect->writeParameter(ParameterId::vcaDecay, 0.6f);
    EXPECT_EQ(amp.releaseSetting(), 0.6f);
    EXPECT_EQ(filter.releaseSetting(), 0.6f);
    effect->writeParameter(ParameterId::filterDecay, 0.8f); // never feeds a release
    EXPECT_EQ(filter.releaseSetting(), 0.6f);

    // Turning the switch off puts both releases back at 0.1, and later decay writes no longer move
    // them.
    effect->writeParameter(ParameterId::adsrRelease, 0.0f);
    EXPECT_EQ(amp.releaseSetting(), 0.1f);
    EXPECT_EQ(filter.releaseSetting(), 0.1f);
    effect->writeParameter(ParameterId::vcaDecay, 0.3f);
    EXPECT_EQ(amp.releaseSetting(), 0.1f);
}

TEST_F(ProgramParameters, WritesAreClampedAndNaNIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        std::int32_t id;
        float written;
        float readBack;
    } cases[] = {
        {ParameterId::cutoff, 1.5f, 1.0f},   {ParameterId::cutoff, -0.25f, 0.0f},
        {ParameterId::cutoff, nan, 0.0f},    {ParameterId::keyboard1, 0.2f, 1.0f},
        {ParameterId::keyboard1, nan, 1.0f}, {ParameterId::keyboard1, -3.0f, 0.0f},
        {ParameterId::vcaDecay, nan, 0.0f},
    };
    // The cases run in order on the same program, so a NaN leaves the previous value: cutoff stays
    // at the 0.0 from the clamped -0.25, keyboard1 at 1.0.
    for (const auto& c : cases) {
        effect->writeParameter(c.id, c.written);
        EXPECT_EQ(effect->readParameter(c.id), c.readBack) << c.id << " " << c.written;
    }
    // The refused NaN must not reach the envelope either.
    EXPECT_FALSE(std::isnan(engine->ampEnvelope(0).decaySetting()));
}

TEST_F(ProgramParameters, HostIndicesAddressChannelsAndOthersAreIgnored) {
    // 38 is 1 * 37 + 1, id 1 on channel 1.
    effect->writeParameter(38, 0.25f); // glide of channel 1, not of the current channel
    EXPECT_EQ(engine->program(1).glide, 0.25f);
    EXPECT_EQ(engine->program(0).glide, 0.0f);
    // 591 is 15 * 37 + 36, the last switch on the last channel.
    effect->writeParameter(591, 1.0f); // channel 15's 2/4-pole switch
    EXPECT_TRUE(engine->program(15).hasSwitch(ProgramSwitch::twoOrFourPole));

    std::vector<ProgramRecord> before;
    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        before.push_back(engine->program(p));
    }
    // Indices below 0 or from 592 on read as 0, raise no flag and leave every program byte for
    // byte as before.
    for (const std::int32_t outside : {-1, -37, 592, 100000}) {
        static_cast<void>(effect->takeParametersChanged());
        effect->writeParameter(outside, 0.9f);
        EXPECT_EQ(effect->readParameter(outside), 0.0f) << outside;
        EXPECT_FALSE(effect->takeParametersChanged()) << outside;
    }
    for (std::int32_t p = 0; p < PellVoices::kProgramCount; ++p) {
        EXPECT_EQ(std::memcmp(&engine->program(p), &before[p], sizeof(ProgramRecord)), 0) << p;
    }
}

TEST_F(ProgramParameters, ChannelAndInstrumentSettingsOfTheEditor) {
    using Observer = std::int32_t (*)(PellVoices&);
    const Observer channel = [](PellVoices& e) { return e.currentChannel(); };
    const Observer pair = [](PellVoices& e) {
        return static_cast<std::int32_t>(e.channelState(e.currentChannel()).outputPair);
    };
    const Observer program = [](PellVoices& e) { return e.programOfChannel(e.currentChannel()); };
    const Observer limit = [](PellVoices& e) { return e.voiceLimit(); };
    const struct {
        std::int32_t id;
        float written;
        float readBack;
        Observer observe; // null: the read-back says it all
        std::int32_t observed;
    } cases[] = {
        {ParameterId::currentChannel, 1.0f, 1.0f, channel, 15},
        {ParameterId::currentChannel, 0.99f, 14.0f / 15.0f, channel, 14}, // truncated
        {ParameterId::currentChannel, 0.25f, 0.2f, channel, 3},
        {ParameterId::channelOutput, 0.5f, 0.5f, pair, 2},
        {ParameterId::channelOutput, 0.1f, 0.1f, pair, 1},
        {ParameterId::channelOutput, 1.0f, 1.0f, pair, 3},
        {ParameterId::channelProgram, 1.0f, 1.0f, program, 127},
        {ParameterId::channelProgram, 0.5f, 64.0f / 127.0f, program, 64},
        {ParameterId::channelVolume, 0.5f, 64.0f / 127.0f, nullptr, 0},
        {ParameterId::channelPan, 0.5f, 0.5f, nullptr, 0},
        {ParameterId::maxVoices, 0.0f, 0.0f, limit, 1},
        {ParameterId::maxVoices, 0.5f, 0.5f, limit, 33},
        {ParameterId::maxVoices, 1.0f, 1.0f, limit, 64},
        {37, 0.7f, 0.0f, nullptr, 0},
        {ParameterId::copy, 1.0f, 0.0f, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " := " + std::to_string(c.written));
        // The current channel is truncated from written * 15: 0.99 gives 14.85, so 14, read back
        // 14 / 15; 0.25 gives 3.75, so 3, read back 0.2. The channel program 0.5 becomes 64 and
        // reads back 64 / 127.
        effect->applyEditorValue(c.id, c.written);
        EXPECT_FLOAT_EQ(effect->editorValue(c.id), c.readBack);
        if (c.observe != nullptr) {
            EXPECT_EQ(c.observe(*engine), c.observed);
        }
    }
    // Channel settings belong to the channel they were written on.
    EXPECT_EQ(engine->channelParameter(3, ParameterId::channelOutput), 1.0f);
    EXPECT_EQ(engine->channelState(2).outputPair, 0);

    // Every channel read back selects itself again.
    for (std::int32_t c = 0; c < 16; ++c) {
        effect->applyEditorValue(ParameterId::currentChannel, c / 15.0f);
        effect->applyEditorValue(ParameterId::currentChannel,
                                 effect->editorValue(ParameterId::currentChannel));
        EXPECT_EQ(engine->currentChannel(), c);
    }
}

TEST_F(ProgramParameters, EditorChangesAreReportedUnderTheirHostIndex) {
    effect->applyEditorValue(ParameterId::currentChannel, 3.0f / 15.0f);
    reports().clear();
    static_cast<void>(effect->takeParametersChanged());

    // The report keeps 1.25 as sent, while the stored value is clamped to 1.0.
    effect->writeParameterAndNotify(ParameterId::cutoff, 1.25f);
    effect->writeParameterAndNotify(ParameterId::channelVolume, 0.5f); // not a host parameter
    // The current channel is not reported but moves the editor to channel 15, so the tune that
    // follows is reported under 15 * 37.
    effect->writeParameterAndNotify(ParameterId::currentChannel, 1.0f);
    effect->writeParameterAndNotify(ParameterId::tune, 0.3f);
    // The NaN is refused, so it is neither reported nor stored, and tune stays 0.3; only two
    // reports remain.
    effect->writeParameterAndNotify(ParameterId::tune, std::numeric_limits<float>::quiet_NaN());

    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0].index, 3 * 37 + ParameterId::cutoff);
    EXPECT_EQ(reports()[0].value, 1.25f); // as the editor sent it
    EXPECT_EQ(reports()[1].index, 15 * 37 + ParameterId::tune);
    EXPECT_EQ(effect->readParameter(3 * 37 + ParameterId::cutoff), 1.0f);
    EXPECT_EQ(effect->readParameter(15 * 37 + ParameterId::tune), 0.3f);
    EXPECT_TRUE(effect->takeParametersChanged());
}

TEST_F(ProgramParameters, TitlesUnitsAndValueTexts) {
    const struct {
        std::int32_t index;
        const char* title;
    } cases[] = {{0, "  Tune  "},           {37, "  Tune  "}, {34, "Release "},
                 {24, "VcaDecay"},          {35, "MonoPoly"}, {591, "2or4Pole"},
                 {14 + 37 * 9, " Spread "}, {592, ""},        {-1, ""}};
    for (const auto& c : cases) {
        char text[kParameterTextSize];
        // The buffer is filled with 'x' first, so each check proves the copy wrote its own
        // terminator.
        std::memset(text, 'x', sizeof text);
        effect->copyParameterTitle(c.index, text);
        EXPECT_STREQ(text, c.title) << c.index;
        effect->copyParameterUnit(c.index, text);
        EXPECT_STREQ(text, " ");
        effect->copyParameterValueText(c.index, text);
        EXPECT_STREQ(text, " ");
    }
}

} // namespace
} // namespace Halvern
