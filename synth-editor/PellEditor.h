// Tarsk's editor. It has no views yet, so it offers the host no window: opening answers false.
#pragma once

#include "AEffEditor.h"
#include "Pell.h"

namespace Halvern {

class PellEditor : public AEffEditor {
public:
    explicit PellEditor(Pell* effect) noexcept : AEffEditor(effect) {}
};

} // namespace Halvern
