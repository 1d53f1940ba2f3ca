// kyt's top-level X11 window for a plug-in's editor: titled with the plug-in's name, closable
// through the window manager, resized when the editor asks, photographed for screenshots.
#pragma once

#include "protocol/host/EditorWindowHost.h"

#include <cstdint>
#include <string>

// Xlib's own types, declared here so that its macros (None, Bool, Status) stay out of the
// files that include this one.
struct _XDisplay;

namespace kyt {

class HostWindow final : public EditorWindowHost {
public:
    // Connects to the X display that DISPLAY names. Throws KytError when there is none.
    HostWindow();
    // Destroys the window and closes the connection.
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Creates and shows the window with a content of width x height pixels. Throws KytError.
    void create(const std::string& title, std::int32_t width, std::int32_t height);
    // The window id as a pointer-sized value, as hosts pass it to the editor-open request.
    [[nodiscard]] void* editorParent() const;

    // Handles what the server sent. True once the window was closed by the user or destroyed.
    [[nodiscard]] bool pumpEvents();
    // Returns when the server sends something, a signal arrives or ms milliseconds pass.
    void waitForEvents(int ms);

    // Resizes the window; its size hints follow, so window managers keep it at that size.
    [[nodiscard]] bool resizeEditorWindow(std::int32_t width, std::int32_t height) override;

    // Writes what the window shows, the editor's own window inside it included, as a PNG.
    // Throws KytError.
    void writeScreenshot(const std::string& path);

private:
    void fixSize(std::int32_t width, std::int32_t height);

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;       // an X Window id
    unsigned long deleteWindow_ = 0; // the WM_DELETE_WINDOW atom
    unsigned long protocols_ = 0;    // the WM_PROTOCOLS atom
    bool closed_ = false;            // the user closed it, or it was destroyed
    bool destroyed_ = false;         // another client destroyed it
};

} // namespace kyt
