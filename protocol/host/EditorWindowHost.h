// What the window holding a plug-in's editor does for the plug-in when it asks through the
// callback. Only `kyt editor` has such a window; other commands answer that they have none.
#pragma once

#include <cstdint>

namespace kyt {

class EditorWindowHost {
public:
    // Gives the editor's part of the window the new size in pixels; false when refused.
    [[nodiscard]] virtual bool resizeEditorWindow(std::int32_t width, std::int32_t height) = 0;

protected:
    ~EditorWindowHost() = default;
};

} // namespace kyt
