// The functions a host calls through the EffectRecord. Each finds its effect through the
// record's effectObject and calls one virtual operation with the arguments unchanged.
#pragma once

#include "protocol/KytProtocol.h"

#include <cstdint>

namespace RecordEntries {

// Request 1 destroys the effect after its close operation and answers 1; the record is gone
// afterwards. A null record answers 0.
std::intptr_t dispatch(EffectRecord* record, std::int32_t request, std::int32_t index,
                       std::intptr_t value, void* ptr, float opt) noexcept;
void renderAccumulating(EffectRecord* record, float** inputs, float** outputs,
                        std::int32_t frames) noexcept;
void renderReplacing(EffectRecord* record, float** inputs, float** outputs,
                     std::int32_t frames) noexcept;
void renderReplacingDouble(EffectRecord* record, double** inputs, double** outputs,
                           std::int32_t frames) noexcept;
void writeParameter(EffectRecord* record, std::int32_t index, float value) noexcept;
float readParameter(EffectRecord* record, std::int32_t index) noexcept;

} // namespace RecordEntries
