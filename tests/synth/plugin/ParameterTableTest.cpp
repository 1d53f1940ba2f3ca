// The parameter table against its readers: for every program parameter the value the host writes,
// the position the engine selects, the texts the host's requests answer and the value a position
// reads back all agree, through the host's entries and through the MIDI controller.
#include "tests/synth/engine/EngineFixture.h"
#include "voicer/MidiController.h"

#include <cmath>
#include <string>
#include <vector>

namespace Halvern {
namespace {

using ParameterTable = EngineFixture;

constexpr std::int32_t kChannel = 9;

struct ValueCase {
    float value;
    std::int32_t position; // for a selector or switch: the one the value selects
};

// 0, 1 and out of range; the default of a continuous setting or switch; a switch's small values;
// and each selector step's value with the value just below it, which selects the position under
// it.
std::vector<ValueCase> casesFor(std::int32_t id) {
    const std::int32_t positions = kProgramParameters[id].positions;
    const std::int32_t last = positions - 1;
    std::vector<ValueCase> cases = {{0.0f, 0}, {1.0f, last}, {-0.5f, 0}, {1.5f, last}};
    if (positions == kContinuous) {
        cases.push_back({0.3f, 0});
        cases.push_back({defaultValue(id), 0});
        return cases;
    }
    if (positions == kSwitchPositions) {
        cases.push_back({defaultValue(id), defaultValue(id) != 0.0f ? 1 : 0});
        cases.push_back({0.2f, 1}); // any value but 0 is on
        cases.push_back({1e-7f, 1});
        return cases;
    }
    for (std::int32_t k = 1; k <= last; ++k) {
        const float step = positionValue(id, k);
        cases.push_back({step, k});
        cases.push_back({std::nextafter(step, 0.0f), k - 1});
    }
    return cases;
}

std::string answer(Pell& effect, std::int32_t request, std::int32_t index) {
    char text[kParameterTextSize] = {};
    EffectRecord* record = effect.effectRecord();
    record->dispatchEntry(record, request, index, 0, text, 0.0f);
    return text;
}

TEST_F(ParameterTable, EveryReaderAgreesOnEveryParameter) {
    EffectRecord* record = effect->effectRecord();
    for (std::int32_t id = 0; id < kProgramParameterCount; ++id) {
        const ProgramParameter& parameter = kProgramParameters[id];
        const std::int32_t index = kChannel * kProgramParameterCount + id;
        EXPECT_EQ(answer(*effect, reqParameterTitle, index), parameter.title) << id;
        ASSERT_EQ(parameter.field == nullptr, parameter.positions == kSwitchPositions) << id;

        for (const ValueCase& c : casesFor(id)) {
            SCOPED_TRACE("id " + std::to_string(id) + " := " + std::to_string(c.value));
            record->parameterWriteEntry(record, index, c.value);
            const float read = record->parameterReadEntry(record, index);
            EXPECT_EQ(read, parameter.positions == kSwitchPositions ? static_cast<float>(c.position)
                                                                    : clampParameter(c.value));
            EXPECT_EQ(answer(*effect, reqParameterValueText, index), parameterValueText(id, read));
            EXPECT_EQ(answer(*effect, reqParameterUnit, index), parameterUnit(id));
            if (parameter.positions == kContinuous) {
                continue;
            }
            // The engine's position, and the value that stands for it selects it again.
            const std::int32_t position = selectedPosition(id, read);
            EXPECT_EQ(position, c.position);
            record->parameterWriteEntry(record, index, positionValue(id, position));
            EXPECT_EQ(selectedPosition(id, record->parameterReadEntry(record, index)), position);
        }
    }
}

// The table's controller reaches its parameter, and the lowest controller value at or above a
// position's value selects that position.
TEST_F(ParameterTable, ControllersSelectThePositionsTheirValuesStandFor) {
    for (std::int32_t id = 0; id < kProgramParameterCount; ++id) {
        const ProgramParameter& parameter = kProgramParameters[id];
        if (parameter.controller == kNoController) {
            continue;
        }
        const std::int32_t index = kChannel * kProgramParameterCount + id;
        if (parameter.positions == kContinuous) {
            controller(kChannel, parameter.controller, 127);
            EXPECT_EQ(effect->readParameter(index), 1.0f) << id;
            controller(kChannel, parameter.controller, 0);
            EXPECT_EQ(effect->readParameter(index), 0.0f) << id;
            continue;
        }
        const std::int32_t last = parameter.positions - 1;
        for (std::int32_t k = 0; k <= last; ++k) {
            const std::int32_t value = parameter.positions == kSwitchPositions
                                           ? (k == 0 ? 0 : MidiController::kSwitchOnValue)
                                           : (k * 127 + last - 1) / last;
            controller(kChannel, parameter.controller, value);
            EXPECT_EQ(selectedPosition(id, effect->readParameter(index)), k)
                << "id " << id << ", controller value " << value;
        }
    }
}

} // namespace
} // namespace Halvern
