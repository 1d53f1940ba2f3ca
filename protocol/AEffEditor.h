// The editor an effect owns: answers the host's editor requests with neutral defaults. Editors
// that draw derive from it and build their window between openEditor and closeEditor.
#pragma once

#include "protocol/KytProtocol.h"

#include <cstdint>

class AudioEffect;

// Key record of the editor key requests: character, virtual key code, modifier bits.
struct EditorKeyCode {
    std::int32_t character;
    std::uint8_t virtualKey;
    std::uint8_t modifiers;
};

class AEffEditor {
public:
    // Attaches itself to effect, which from then on owns and deletes it.
    explicit AEffEditor(AudioEffect* effect) noexcept;
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    virtual AudioEffect* effect() noexcept { return owner; }
    // Stores a pointer to the editor's size in *rect; the base knows no size and stores null.
    virtual bool editorRect(EditorRect** rect) noexcept;
    // parent is the host's window (an X11 Window id on this platform). The base only records it.
    virtual bool openEditor(void* parent) noexcept;
    virtual void closeEditor() noexcept { parentWindow = nullptr; }
    virtual bool isEditorOpen() noexcept { return parentWindow != nullptr; }
    virtual void idleEditor() noexcept {}
    virtual bool keyPressed(EditorKeyCode) noexcept { return false; }
    virtual bool keyReleased(EditorKeyCode) noexcept { return false; }
    virtual bool wheelTurned(float /*distance*/) noexcept { return false; }
    virtual bool requestKnobMode(std::int32_t /*mode*/) noexcept { return false; }

protected:
    AudioEffect* const owner;
    void* parentWindow = nullptr;
};
