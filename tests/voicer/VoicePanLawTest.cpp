// The voice's pan law with its random spread, and how channel pan and spread reach voices.
#include "tests/voicer/VoicerFixture.h"
#include "voicer/NoiseTables.h"

#include <string>
#include <vector>

namespace {

// The table fixes the law. Left is volume times (1 - pan) and right is volume times pan. With
// spread on, pan moves by spread times panOffset times the distance to the nearer edge. For
// example, pan 0.75 with spread 0.5 and offset 1 moves by 0.5 * 1 * 0.25 = 0.125 to 0.875. With
// velocity in pan, both gains are further scaled by velocity, so 0.5 * 0.5 = 0.25.
TEST(VoicePanLaw, GainsFollowPanVolumeSpreadAndVelocity) {
    struct Case {
        std::string name;
        double pan;
        double volume;
        double spread;
        double panOffset;
        double velocity;
        bool velocityInPan;
        bool spreadOn;
        double gainLeft;
        double gainRight;
    };
    const std::vector<Case> cases = {
        {"centre", 0.5, 1.0, 0.0, 0.0, 1.0, false, false, 0.5, 0.5},
        {"hard left", 0.0, 1.0, 0.0, 0.0, 1.0, false, false, 1.0, 0.0},
        {"hard right at half volume", 1.0, 0.5, 0.0, 0.0, 1.0, false, false, 0.0, 0.5},
        {"spread moves by the distance to the left edge", 0.25, 1.0, 1.0, 1.0, 1.0, false, true,
         0.5, 0.5},
        {"spread moves by the distance to the right edge", 0.75, 1.0, 1.0, -1.0, 1.0, false, true,
         0.5, 0.5},
        {"half spread", 0.75, 1.0, 0.5, 1.0, 1.0, false, true, 0.125, 0.875},
        {"spread switched off", 0.25, 1.0, 1.0, 1.0, 1.0, false, false, 0.75, 0.25},
        {"spread too small to count", 0.25, 1.0, 0.000001, 1.0, 1.0, false, true, 0.75, 0.25},
        {"velocity scales both sides", 0.5, 1.0, 0.0, 0.0, 0.5, true, false, 0.25, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Voice voice;
        // The first flag is true in every case, and the gains are read after setVoicePan, the last
        // setter called.
        voice.setPanOptions(true, c.velocityInPan, c.spreadOn);
        voice.velocity = c.velocity;
        voice.panOffset = c.panOffset;
        voice.spread = c.spread;
        voice.setVoiceVolume(c.volume);
        voice.setVoicePan(c.pan);
        EXPECT_DOUBLE_EQ(voice.gainLeft, c.gainLeft);
        EXPECT_DOUBLE_EQ(voice.gainRight, c.gainRight);
    }
}

// A voice whose pan options were never set keeps 0.5 on both sides despite pan 0 and spread 1, and
// its note start draws no offset.
TEST(VoicePanLaw, GainsStayPutWhileTheLawIsOff) {
    Voice voice;
    voice.setVoiceVolume(1.0);
    voice.setVoicePan(0.0);
    voice.setVoiceSpread(1.0);
    voice.startNote(60, 1.0);
    EXPECT_EQ(voice.gainLeft, 0.5);
    EXPECT_EQ(voice.gainRight, 0.5);
    EXPECT_EQ(voice.panOffset, 0.0);
}

// Successive note starts take white[N-1] and then white[N-2], the same order a fresh NoiseReader
// plays. With spread off, the offset stays zero.
TEST(VoicePanLaw, EveryNoteStartDrawsTheNextOffsetFromWhiteNoise) {
    const NoiseTables& tables = noiseTables();
    Voice voice;
    voice.setPanOptions(true, false, true);
    voice.startNote(60, 1.0);
    EXPECT_EQ(voice.panOffset, tables.white[kNoiseTableSize - 1]);
    voice.startNote(60, 1.0);
    EXPECT_EQ(voice.panOffset, tables.white[kNoiseTableSize - 2]);

    Voice withoutSpread;
    withoutSpread.setPanOptions(true, false, false);
    withoutSpread.startNote(60, 1.0);
    EXPECT_EQ(withoutSpread.panOffset, 0.0);
}

class PanningVoice : public TestVoice {
public:
    PanningVoice() { setPanOptions(true, false, true); }
};

using VoicerPanning = VoicerFixture;

TEST_F(VoicerPanning, ChannelPanAndSpreadMoveTheChannelsSoundingVoices) {
    // Starts with an empty pool so that every voice added uses the pan law with spread on.
    build(0);
    for (int i = 0; i < 4; ++i) {
        voicer->addVoice(std::make_unique<PanningVoice>());
    }
    // Full volume on channel 0 makes its centred voice read exactly 0.5 on the left.
    play(0xB0, 7, 127);
    play(0x90, 60, 100);
    play(0x91, 60, 100);
    Voice* left = voiceOf(60, 0);
    Voice* other = voiceOf(60, 1);
    EXPECT_DOUBLE_EQ(left->gainLeft, 0.5);

    // Pan 0 on channel 0 sends its sounding voice hard left. The channel 1 voice keeps the default
    // volume 99/127 at centre pan, giving 0.5 * 99/127.
    play(0xB0, 10, 0);
    EXPECT_DOUBLE_EQ(left->gainLeft, 1.0);
    EXPECT_DOUBLE_EQ(left->gainRight, 0.0);
    EXPECT_DOUBLE_EQ(other->gainLeft, 0.5 * 99.0 / 127.0);

    // Pan 32 gives p = 32/127, which lies below 0.5. The distance to the left edge is therefore p,
    // and at volume 1 right becomes p + p * panOffset.
    play(0xB0, 10, 32);
    voicer->setChannelSpread(0, 1.0);
    const double p = 32.0 / 127.0;
    EXPECT_DOUBLE_EQ(left->spread, 1.0);
    EXPECT_DOUBLE_EQ(left->gainRight, p + p * left->panOffset);
    // Setting a channel's spread leaves other channels' voices at zero.
    EXPECT_DOUBLE_EQ(other->spread, 0.0);
    EXPECT_DOUBLE_EQ(voicer->channelState(0).spread, 1.0);
}

} // namespace
