// Ostrel's editor. It has no views yet, so it offers the host no window: opening answers false.
#pragma once

#include "AEffEditor.h"
#include "VaString.h"

class OstrelsxEditor : public AEffEditor {
public:
    explicit OstrelsxEditor(VaString* effect) noexcept : AEffEditor(effect) {}
};
