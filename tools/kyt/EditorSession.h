// A plug-in's editor open in kyt's top-level window and idled as hosts idle editors, until the
// user closes the window, a signal arrives or the caller's time is up. `kyt editor` and
// `kyt play --editor` both run their editor through it.
#pragma once

#include "protocol/host/PluginHost.h"
#include "tools/kyt/HostWindow.h"

#include <chrono>
#include <functional>
#include <optional>

namespace kyt {

class EditorSession {
public:
    using Clock = std::chrono::steady_clock;
    enum class Ending { closed, interrupted, deadline, stopped };

    // Creates the window at the size the editor asks for and opens the editor in it (request
    // 14). Throws KytError when the plug-in gives no size or refuses to open.
    EditorSession(PluginHost& host, HostWindow& window);
    // Closes the editor (request 15).
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Idles the editor until the window is closed, a signal arrives, until has passed or stop
    // answers true (asked at every idle).
    Ending idleUntilEnd(std::optional<Clock::time_point> until,
                        const std::function<bool()>& stop = {});

private:
    PluginHost& host_;
    HostWindow& window_;
};

} // namespace kyt
