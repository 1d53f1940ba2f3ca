// A plug-in's editor open in kyt's top-level window.
#include "tools/kyt/EditorSession.h"

#include "protocol/host/KytError.h"
#include "tools/kyt/Interrupt.h"

#include <algorithm>

namespace kyt {
namespace {

// About 30 idle calls a second, as hosts give their editors.
constexpr auto kIdlePeriod = std::chrono::milliseconds(33);

struct EditorSize {
    std::int32_t width;
    std::int32_t height;
};

// The plug-in answers by storing a pointer to its rectangle in rect. A zero result or a null
// pointer counts as no size. The width is right − left, so left 0 and right 640 give 640. The size
// is not checked here; create rejects one it cannot use.
EditorSize askEditorSize(PluginHost& host) {
    EditorRect* rect = nullptr;
    if (host.dispatch(reqEditorRect, 0, 0, &rect) == 0 || rect == nullptr)
        throw KytError(host.path() + ": the plug-in gives no size for its editor");
    return {rect->right - rect->left, rect->bottom - rect->top};
}

} // namespace

// The window is created and registered before the open request, so the editor can already ask for
// a resize while opening.
EditorSession::EditorSession(PluginHost& host, HostWindow& window) : host_(host), window_(window) {
    const EditorSize size = askEditorSize(host_);
    window_.create(host_.displayName(), size.width, size.height);
    host_.setEditorWindow(&window_);
    if (host_.dispatch(reqEditorOpen, 0, 0, window_.editorParent()) == 0) {
        // The destructor does not run when the constructor throws, so the registration is undone
        // here.
        host_.setEditorWindow(nullptr);
        throw KytError(host_.path() + ": the plug-in refused to open its editor");
    }
}

EditorSession::~EditorSession() {
    host_.dispatch(reqEditorClose);
    host_.setEditorWindow(nullptr);
}

// Each pass pumps events, checks for a signal, asks stop, then idles and checks the deadline. A
// closed window therefore wins over the other endings, and no idle follows one.
EditorSession::Ending EditorSession::idleUntilEnd(std::optional<Clock::time_point> until,
                                                  const std::function<bool()>& stop) {
    Clock::time_point next = Clock::now();
    for (;;) {
        if (window_.pumpEvents())
            return Ending::closed;
        if (interruptSignal() != 0)
            return Ending::interrupted;
        if (stop && stop())
            return Ending::stopped;
        host_.dispatch(reqEditorIdle);
        const Clock::time_point now = Clock::now();
        if (until && now >= *until)
            return Ending::deadline;
        // A slow idle is not made up for with a burst of idles.
        next = std::max(next + kIdlePeriod, now);
        // Rounding up keeps a wait of, say, 0.4 ms from becoming 0 and the loop from spinning
        // before next.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
        window_.waitForEvents(static_cast<int>(wait.count()));
    }
}

} // namespace kyt
