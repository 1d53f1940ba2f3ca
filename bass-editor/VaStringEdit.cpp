// The bass and its editor.
#include "bass-editor/VaStringEdit.h"

#include "bass-editor/OstrelsxEditor.h"

#include <new>

VaStringEdit::VaStringEdit(HostCallback hostCallback) : VaString(hostCallback) {
    // The editor attaches itself and the effect owns it. Without memory for it the bass still
    // plays; the host just sees no editor.
    new (std::nothrow) OstrelsxEditor(this);
}

// The editor talks to the whole bass, so it goes before any part of it does.
VaStringEdit::~VaStringEdit() {
    attachEditor(nullptr);
}

// The only editor this effect ever attaches is its own.
void VaStringEdit::tellEditorParameterChanged(std::int32_t index, float value) noexcept {
    if (auto* bassEditor = static_cast<OstrelsxEditor*>(editor.get())) {
        bassEditor->effectParameterChanged(index, &value);
    }
}
