// Ostrel as the entry function creates it: the bass with its editor.
#pragma once

#include "bass/plugin/VaString.h"

class VaStringEdit : public VaString {
public:
    // Throws std::bad_alloc as VaString does; without memory for the editor alone the bass
    // still plays.
    explicit VaStringEdit(HostCallback hostCallback);
    ~VaStringEdit() override;

protected:
    void tellEditorParameterChanged(std::int32_t index, float value) noexcept override;
};
