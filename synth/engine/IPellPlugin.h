// What the synthesizer's engine asks of the plug-in that owns it: the flags its editor polls.
#pragma once

#include <cstdint>

namespace Halvern {

// Called from the audio thread as well as the others, so every operation is a short,
// allocation-free store.
class IPellPlugin {
public:
    // The editor must refresh its controls.
    virtual void noteParametersChanged() noexcept = 0;
    // The editor must rebuild its program menu.
    virtual void noteProgramNamesChanged() noexcept = 0;
    // The host should read the channels' programs again.
    virtual void noteMidiProgramsChanged() noexcept = 0;

protected:
    ~IPellPlugin() = default;
};

} // namespace Halvern
