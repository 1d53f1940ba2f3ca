// What the bass tells its editor: every parameter write, and the host's mouse-wheel request.
#include "bass/plugin/VaString.h"
#include "protocol/AEffEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A bass whose editor hook records what it is told.
class WatchedBass : public VaString {
public:
    WatchedBass() : VaString(nullptr) {}

    std::vector<std::pair<std::int32_t, float>> told;

protected:
    void tellEditorParameterChanged(std::int32_t index, float value) noexcept override {
        told.emplace_back(index, value);
    }
};

class WheelEditor : public AEffEditor {
public:
    using AEffEditor::AEffEditor;

    bool wheelTurned(float distance) noexcept override {
        turns.push_back(distance);
        return answer;
    }

    std::vector<float> turns;
    bool answer = true;
};

TEST(VaString, TellsTheEditorEveryParameterWrite) {
    WatchedBass bass;
    bass.writeParameter(2, 0.4f);
    bass.writeParameter(7, 0.4f); // no such parameter: nothing to tell
    bass.selectProgram(3);        // the six values of the program, in order
    const std::vector<std::pair<std::int32_t, float>> expected = {
        {2, 0.4f}, {0, 1.0f}, {1, 0.0f}, {2, 1.0f}, {3, 0.98f}, {4, 0.0f}, {5, 0.8f}};
    EXPECT_EQ(bass.told, expected);
}

TEST(VaString, PassesTheWheelRequestToItsEditor) {
    VaString bass(nullptr);
    constexpr std::int32_t kIndex = VaString::kWheelVendorIndex;
    constexpr std::intptr_t kValue = VaString::kWheelVendorValue;
    EXPECT_EQ(bass.handleHostRequest(reqVendorExtension, kIndex, kValue, nullptr, 1.0f), 0);

    auto* editor = new WheelEditor(&bass); // the bass owns it from here
    EXPECT_EQ(bass.handleHostRequest(reqVendorExtension, kIndex, kValue, nullptr, -2.0f), 1);
    editor->answer = false;
    EXPECT_EQ(bass.handleHostRequest(reqVendorExtension, kIndex, kValue, nullptr, 3.0f), 0);
    EXPECT_EQ(bass.handleHostRequest(reqVendorExtension, kIndex + 1, kValue, nullptr, 4.0f), 0);
    EXPECT_EQ(bass.handleHostRequest(reqVendorExtension, kIndex, kValue + 1, nullptr, 5.0f), 0);
    EXPECT_EQ(editor->turns, (std::vector<float>{-2.0f, 3.0f}));
}

// The audio thread plays notes while the interface thread selects programs and writes
// parameters, Shape included. Under ThreadSanitizer this shows that what the two share (program
// values, the program number, the wanted Shape) is only ever touched atomically.
TEST(VaString, PlaysWhileTheInterfaceChangesPrograms) {
    VaString bass(nullptr);
    std::atomic<bool> playing{true};
    std::thread interface([&] {
        for (int i = 0; playing; ++i) {
            bass.selectProgram(i % VaString::kProgramCount);
            bass.writeParameter(i % 6, static_cast<float>(i % 101) / 100.0f);
        }
    });
    constexpr std::int32_t kFrames = 64;
    std::array<float, kFrames> left{};
    std::array<float, kFrames> right{};
    float* outputs[] = {left.data(), right.data()};
    bool finite = true;
    for (int block = 0; block < 3000; ++block) {
        MidiEvent note{};
        note.type = kEventTypeMidi;
        note.midiData[0] = block % 2 == 0 ? 0x90 : 0x80;
        note.midiData[1] = static_cast<std::uint8_t>(28 + block / 2 % 24);
        note.midiData[2] = 100;
        KytEvent* events[] = {reinterpret_cast<KytEvent*>(&note)};
        EventList list{1, 0, {events[0], nullptr}};
        bass.consumeEvents(&list);
        bass.renderReplacing(nullptr, outputs, kFrames);
        finite = finite && std::isfinite(left[kFrames - 1]) && std::isfinite(right[0]);
    }
    playing = false;
    interface.join();
    EXPECT_TRUE(finite);
}

} // namespace
