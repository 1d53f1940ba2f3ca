// Tarsk's editor. It has no views yet, so it offers the host no window: opening answers false.
#pragma once

#include "host/AEffEditor.h"
#include "synth/Pell.h"

namespace Halvern {

class PellEditor : public AEffEditor {
public:
    explicit PellEditor(Pell* effect) noexcept : AEffEditor(effect) {}
};

} // namespace Halvern
