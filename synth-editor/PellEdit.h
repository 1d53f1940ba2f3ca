// Tarsk as the entry function creates it: the synthesizer with its editor.
#pragma once

#include "synth/plugin/Pell.h"

namespace Halvern {

class PellEdit : public Pell {
public:
    explicit PellEdit(HostCallback hostCallback) noexcept;
    ~PellEdit() override;
};

} // namespace Halvern
