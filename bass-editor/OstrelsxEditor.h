// Ostrel's editor. It has no views yet, so it offers the host no window: opening answers false.
#pragma once

#include "bass/VaString.h"
#include "host/AEffEditor.h"

#include <cstdint>

class OstrelsxEditor : public AEffEditor {
public:
    explicit OstrelsxEditor(VaString* effect) noexcept : AEffEditor(effect) {}

    // Called by every parameter write of the effect, on the thread that wrote: the controls
    // follow the value. There are no controls yet.
    void effectParameterChanged(std::int32_t /*index*/, float* /*value*/) noexcept {}
};
