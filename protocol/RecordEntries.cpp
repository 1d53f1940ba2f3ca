// Record entries: no work of their own, since the render and parameter entries run on the
// audio thread once per block or automation step.
#include "protocol/RecordEntries.h"

#include "protocol/AudioEffect.h"

namespace RecordEntries {
namespace {

// A null record and a null effectObject both give null, so each entry below can return early
// instead of dereferencing.
AudioEffect* effectOf(EffectRecord* record) {
    return record ? static_cast<AudioEffect*>(record->effectObject) : nullptr;
}

} // namespace

std::intptr_t dispatch(EffectRecord* record, std::int32_t request, std::int32_t index,
                       std::intptr_t value, void* ptr, float opt) noexcept {
    AudioEffect* effect = effectOf(record);
    if (!effect)
        return 0;
    // Any request other than close is forwarded, and its answer is returned unchanged.
    if (request != reqClose)
        return effect->handleHostRequest(request, index, value, ptr, opt);
    // The close operation runs while the object still exists; its answer is dropped in favour of
    // the fixed 1.
    effect->handleHostRequest(reqClose, index, value, ptr, opt);
    // From here on, the host must not call any entry of this record again.
    delete effect;
    return 1;
}

void renderAccumulating(EffectRecord* record, float** inputs, float** outputs,
                        std::int32_t frames) noexcept {
    if (AudioEffect* effect = effectOf(record))
        effect->renderAccumulating(inputs, outputs, frames);
}

void renderReplacing(EffectRecord* record, float** inputs, float** outputs,
                     std::int32_t frames) noexcept {
    if (AudioEffect* effect = effectOf(record))
        effect->renderReplacing(inputs, outputs, frames);
}

void renderReplacingDouble(EffectRecord* record, double** inputs, double** outputs,
                           std::int32_t frames) noexcept {
    if (AudioEffect* effect = effectOf(record))
        effect->renderReplacingDouble(inputs, outputs, frames);
}

void writeParameter(EffectRecord* record, std::int32_t index, float value) noexcept {
    if (AudioEffect* effect = effectOf(record))
        effect->writeParameter(index, value);
}

float readParameter(EffectRecord* record, std::int32_t index) noexcept {
    AudioEffect* effect = effectOf(record);
    // A missing effect reads as 0.0f.
    return effect ? effect->readParameter(index) : 0.0f;
}

} // namespace RecordEntries
