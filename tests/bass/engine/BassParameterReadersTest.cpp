// Every reader of the bass's parameter table agrees with it: the host's requests to the plug-in,
// the editor's value displays and the MIDI controllers the engine plays.
#include "bass-editor/OstrelsxEditor.h"
#include "bass-editor/VaStringEdit.h"
#include "bass/engine/BassParameters.h"
#include "bass/engine/BassProgram.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string tableText(std::int32_t parameter, float value) {
    char text[kBassValueTextLength + 1];
    formatBassValue(parameter, value, text);
    return text;
}

// Ostrel with its editor open on an offscreen frame, reached as a host reaches it.
class BassReaders : public ::testing::Test {
protected:
    void SetUp() override {
        editor = static_cast<OstrelsxEditor*>(bass.editorInstance());
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(request(reqEditorOpen), 1);
    }

    static std::intptr_t silentHost(EffectRecord*, std::int32_t, std::int32_t, std::intptr_t, void*,
                                    float) {
        return 0;
    }

    std::intptr_t request(std::int32_t number, std::int32_t index = 0, void* ptr = nullptr) {
        EffectRecord* record = bass.effectRecord();
        return record->dispatchEntry(record, number, index, 0, ptr, 0.0f);
    }
    // A text request's answer, from a buffer that starts out full of garbage.
    std::string text(std::int32_t number, std::int32_t parameter) {
        char buffer[kParameterTextSize];
        std::memset(buffer, '#', sizeof buffer);
        request(number, parameter, buffer);
        return {buffer, strnlen(buffer, sizeof buffer)};
    }
    bool enterText(std::int32_t parameter, std::string typed) {
        return request(reqParseParameterText, parameter, typed.data()) != 0;
    }
    void write(std::int32_t parameter, float value) {
        bass.effectRecord()->parameterWriteEntry(bass.effectRecord(), parameter, value);
    }
    float read(std::int32_t parameter) {
        return bass.effectRecord()->parameterReadEntry(bass.effectRecord(), parameter);
    }
    std::array<float, BassParameterNumber::kCount> values() {
        std::array<float, BassParameterNumber::kCount> all{};
        for (std::int32_t i = 0; i < BassParameterNumber::kCount; ++i)
            all[static_cast<std::size_t>(i)] = read(i);
        return all;
    }
    void controller(std::int32_t number, std::int32_t value) {
        MidiEvent event =
            midiEvent(0xB0, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(value));
        EventList list{1, 0, {reinterpret_cast<KytEvent*>(&event), nullptr}};
        request(reqEvents, 0, &list);
    }
    // What the editor's display of the parameter shows once the host's idle has passed, or
    // nothing when the editor has no display for it.
    std::optional<std::string> displayed(std::int32_t parameter) {
        request(reqEditorIdle);
        const Ostrelsx::CFxParamDisplay* display = editor->display(parameter);
        return display ? std::optional<std::string>(display->text()) : std::nullopt;
    }

    VaStringEdit bass{&silentHost};
    OstrelsxEditor* editor = nullptr;
};

// Values that reach every text: both ends, each controller step, the defaults, the edges of a
// percent and the values just inside them.
std::vector<float> probeValues(std::int32_t parameter) {
    std::vector<float> values = {0.0f,   0.004f, 0.005f, 0.0051f, 0.3333f,
                                 0.995f, 0.999f, 1.0f,   0.98f,   1e-5f};
    for (int step = 0; step <= 127; ++step)
        values.push_back(static_cast<float>(step) / 127.0f);
    values.push_back(kBassParameters[static_cast<std::size_t>(parameter)].defaultValue);
    return values;
}

TEST_F(BassReaders, HostSeesTheTablesTitlesAndUnits) {
    for (const BassParameterInfo& parameter : kBassParameters) {
        EXPECT_EQ(text(reqParameterTitle, parameter.number), parameter.title);
        EXPECT_EQ(text(reqParameterUnit, parameter.number), parameter.unit);
    }
}

// value -> text -> value -> text: the host, the editor and the table show one text for a value,
// and the text the host types back lands where the table reads it, showing the same text again.
TEST_F(BassReaders, ValueTextsAndTypedTextsAgree) {
    for (const BassParameterInfo& parameter : kBassParameters) {
        const std::int32_t number = parameter.number;
        for (const float value : probeValues(number)) {
            SCOPED_TRACE(std::string(parameter.title) + " at " + std::to_string(value));
            write(number, value);
            const std::string shown = tableText(number, value);
            EXPECT_EQ(text(reqParameterValueText, number), shown);
            if (const std::optional<std::string> onDisplay = displayed(number)) {
                EXPECT_EQ(*onDisplay, shown);
            }

            const std::optional<float> typedBack = parseBassValue(number, shown);
            ASSERT_EQ(enterText(number, shown), typedBack.has_value());
            if (!typedBack)
                continue;
            EXPECT_EQ(read(number), *typedBack);
            const std::string again = tableText(number, *typedBack);
            EXPECT_EQ(text(reqParameterValueText, number), again);
            if (parameter.text != BassValueText::decibels) {
                EXPECT_EQ(again, shown); // percent texts come back exactly
            }
            // A decibel text is cut, not rounded, so typing it back may move the value by one
            // step; once more and the text stands still.
            const std::string settled = tableText(number, *parseBassValue(number, again));
            EXPECT_EQ(tableText(number, *parseBassValue(number, settled)), settled);
        }
    }
}

// Every whole number in range is taken by the table and the host alike and shown again: percent
// exactly, decibels to the text's cut precision (-4 dB shows "-3.9"). One past either end is
// refused by both and leaves the value alone.
TEST_F(BassReaders, TypedRangesAgree) {
    for (const BassParameterInfo& parameter : kBassParameters) {
        const std::int32_t number = parameter.number;
        const bool decibels = parameter.text == BassValueText::decibels;
        const int lowest = decibels ? -96 : 0;
        const int highest = decibels ? 0 : 100;
        for (int typed = lowest; typed <= highest; ++typed) {
            const std::string typedText = std::to_string(typed);
            SCOPED_TRACE(std::string(parameter.title) + " typed " + typedText);
            const std::optional<float> value = parseBassValue(number, typedText);
            ASSERT_TRUE(value.has_value());
            ASSERT_TRUE(enterText(number, typedText));
            EXPECT_EQ(read(number), *value);
            const std::string shown = text(reqParameterValueText, number);
            if (decibels) {
                EXPECT_NEAR(std::stod(shown), typed, 0.11) << "shown: " << shown;
            } else {
                EXPECT_EQ(shown, typedText);
            }
        }
        write(number, 0.5f);
        for (const int outside : {lowest - 1, highest + 1}) {
            EXPECT_FALSE(parseBassValue(number, std::to_string(outside)).has_value());
            EXPECT_FALSE(enterText(number, std::to_string(outside)));
            EXPECT_EQ(read(number), 0.5f);
        }
    }
}

// Each controller of the table plays its parameter over the whole range, 127 reaching 1, and
// nothing else; no other controller reaches any parameter.
TEST_F(BassReaders, ControllersPlayTheirParameters) {
    for (const BassParameterInfo& parameter : kBassParameters) {
        if (parameter.controller == kNoBassController)
            continue;
        for (int value = 0; value <= 127; ++value) {
            SCOPED_TRACE(std::string(parameter.title) + " from controller value " +
                         std::to_string(value));
            std::array<float, BassParameterNumber::kCount> expected = values();
            expected[static_cast<std::size_t>(parameter.number)] =
                static_cast<float>(value) / 127.0f;
            controller(parameter.controller, value);
            EXPECT_EQ(values(), expected);
            const std::string shown =
                tableText(parameter.number, expected[static_cast<std::size_t>(parameter.number)]);
            EXPECT_EQ(text(reqParameterValueText, parameter.number), shown);
            if (const std::optional<std::string> onDisplay = displayed(parameter.number)) {
                EXPECT_EQ(*onDisplay, shown);
            }
        }
    }
    for (std::int32_t i = 0; i < BassParameterNumber::kCount; ++i)
        write(i, 0.5f);
    for (int number = 0; number < 128; ++number)
        if (bassParameterForController(number) < 0)
            controller(number, 127);
    std::array<float, BassParameterNumber::kCount> untouched;
    untouched.fill(0.5f);
    EXPECT_EQ(values(), untouched);
}

// A program the user creates holds the table's defaults, and the editor's Volume knob returns
// to the table's Volume default.
TEST_F(BassReaders, DefaultsAreTheTables) {
    const BassProgram fresh;
    for (const BassParameterInfo& parameter : kBassParameters)
        EXPECT_EQ(fresh.values[static_cast<std::size_t>(parameter.number)], parameter.defaultValue)
            << parameter.title;
    request(reqEditorIdle);
    const auto* volume = editor->control(BassParameterNumber::kVolume);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->defaultValue(), kBassParameters[BassParameterNumber::kVolume].defaultValue);
}

} // namespace
