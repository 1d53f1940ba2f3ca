// Ostrel as the entry function creates it: the bass with its editor.
#pragma once

#include "VaString.h"

class VaStringEdit : public VaString {
public:
    explicit VaStringEdit(HostCallback hostCallback) noexcept;
    ~VaStringEdit() override;
};
