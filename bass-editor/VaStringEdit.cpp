// The bass and its editor.
#include "VaStringEdit.h"

#include "OstrelsxEditor.h"

#include <new>

VaStringEdit::VaStringEdit(HostCallback hostCallback) noexcept : VaString(hostCallback) {
    // The editor attaches itself and the effect owns it. Without memory for it the bass still
    // plays; the host just sees no editor.
    new (std::nothrow) OstrelsxEditor(this);
}

// The editor talks to the whole bass, so it goes before any part of it does.
VaStringEdit::~VaStringEdit() {
    attachEditor(nullptr);
}
