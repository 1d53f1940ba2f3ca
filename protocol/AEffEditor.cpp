// Editor base defaults.
#include "protocol/AEffEditor.h"

#include "protocol/AudioEffect.h"

AEffEditor::AEffEditor(AudioEffect* effect) noexcept : owner(effect) {
    // With a null effect the editor stays unattached and nothing owns it.
    if (owner)
        owner->attachEditor(this);
}

bool AEffEditor::editorRect(EditorRect** rect) noexcept {
    if (rect)
        *rect = nullptr;
    return false;
}

bool AEffEditor::openEditor(void* parent) noexcept {
    parentWindow = parent;
    return false;
}
