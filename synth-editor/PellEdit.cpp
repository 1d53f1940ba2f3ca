// The synthesizer and its editor.
#include "synth-editor/PellEdit.h"

#include "synth-editor/PellEditor.h"

#include <new>

namespace Halvern {

PellEdit::PellEdit(HostCallback hostCallback) noexcept : Pell(hostCallback) {
    // The editor attaches itself and the effect owns it. Without memory for it the synthesizer
    // still plays; the host just sees no editor.
    new (std::nothrow) PellEditor(this);
}

// The editor talks to the whole synthesizer, so it goes before any part of it does.
PellEdit::~PellEdit() {
    attachEditor(nullptr);
}

} // namespace Halvern
