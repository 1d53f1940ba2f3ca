// `kyt editor PLUGIN [--screenshot FILE --after MS]`: a plug-in's editor in a top-level X11
// window, idled as a host idles it, until the window is closed or kyt is interrupted.
#include "tools/kyt/CommandSet.h"
#include "tools/kyt/HostWindow.h"
#include "tools/kyt/Interrupt.h"
#include "tools/kyt/KytError.h"
#include "tools/kyt/OutputFile.h"
#include "tools/kyt/PluginHost.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace kyt {
namespace {

using Clock = std::chrono::steady_clock;

// About 30 idle calls a second, as hosts give their editors.
constexpr auto kIdlePeriod = std::chrono::milliseconds(33);
constexpr int kDefaultScreenshotDelay = 500; // ms

struct EditorOptions {
    std::string plugin;
    std::string screenshot;
    int afterMs = kDefaultScreenshotDelay;
    bool quiet = false;
};

// Audio processing switched on (request 12) for as long as the editor session lasts.
class ActiveAudio {
public:
    explicit ActiveAudio(PluginHost& host) : host_(host) { host_.dispatch(reqAudioActive, 0, 1); }
    ~ActiveAudio() { host_.dispatch(reqAudioActive, 0, 0); }
    ActiveAudio(const ActiveAudio&) = delete;
    ActiveAudio& operator=(const ActiveAudio&) = delete;

private:
    PluginHost& host_;
};

// The editor open inside window, and the window reachable through the callback, until the
// editor is closed (request 15).
class OpenEditor {
public:
    OpenEditor(PluginHost& host, HostWindow& window) : host_(host) {
        host_.setEditorWindow(&window);
        if (host_.dispatch(reqEditorOpen, 0, 0, window.editorParent()) == 0) {
            host_.setEditorWindow(nullptr);
            throw KytError(host_.path() + ": the plug-in refused to open its editor");
        }
    }
    ~OpenEditor() {
        host_.dispatch(reqEditorClose);
        host_.setEditorWindow(nullptr);
    }
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

private:
    PluginHost& host_;
};

struct EditorSize {
    std::int32_t width;
    std::int32_t height;
};

EditorSize askEditorSize(PluginHost& host) {
    EditorRect* rect = nullptr;
    if (host.dispatch(reqEditorRect, 0, 0, &rect) == 0 || rect == nullptr)
        throw KytError(host.path() + ": the plug-in gives no size for its editor");
    return {rect->right - rect->left, rect->bottom - rect->top};
}

enum class Ending { closed, interrupted, screenshotDue };

// Idles the editor until the user closes the window, a signal arrives or, with a deadline,
// that deadline has passed.
Ending idleUntilEnd(PluginHost& host, HostWindow& window, std::optional<Clock::time_point> until) {
    Clock::time_point next = Clock::now();
    for (;;) {
        if (window.pumpEvents())
            return Ending::closed;
        if (interruptSignal() != 0)
            return Ending::interrupted;
        host.dispatch(reqEditorIdle);
        const Clock::time_point now = Clock::now();
        if (until && now >= *until)
            return Ending::screenshotDue;
        // A slow idle is not made up for with a burst of idles.
        next = std::max(next + kIdlePeriod, now);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
        window.waitForEvents(static_cast<int>(wait.count()));
    }
}

void runEditor(const EditorOptions& options) {
    const bool screenshot = !options.screenshot.empty();
    if (screenshot)
        refuseOverwritingInputs(options.screenshot, {&options.plugin});
    PluginHost host(options.plugin, HostSettings{});
    if (!host.hasFlag(kFlagHasEditor))
        throw KytError(options.plugin + ": the plug-in has no editor");
    HostWindow window;
    host.open();
    ActiveAudio audio(host);
    const EditorSize size = askEditorSize(host);
    window.create(host.displayName(), size.width, size.height);
    OpenEditor editor(host, window);

    std::optional<Clock::time_point> until;
    if (screenshot)
        until = Clock::now() + std::chrono::milliseconds(options.afterMs);
    const Ending ending = idleUntilEnd(host, window, until);
    if (!screenshot)
        return;
    if (ending != Ending::screenshotDue)
        throw KytError(ending == Ending::closed ? "the window was closed before the screenshot"
                                                : "interrupted before the screenshot");
    // The editor's window pumps with a round trip first, so after one more idle the server
    // has drawn everything the editor sent before.
    host.dispatch(reqEditorIdle);
    window.writeScreenshot(options.screenshot);
    if (!options.quiet)
        std::cerr << "Wrote a screenshot of " << host.displayName() << "'s editor to "
                  << options.screenshot << "\n";
}

} // namespace

void addEditorCommand(CLI::App& app, CommandSet& commands) {
    auto options = std::make_shared<EditorOptions>();
    CLI::App* command =
        app.add_subcommand("editor", "Open a plug-in's editor in a window until it is closed");
    command->add_option("PLUGIN", options->plugin, "The plug-in (.so)")->required();
    CLI::Option* screenshot =
        command
            ->add_option("--screenshot", options->screenshot,
                         "Write a PNG of the window to FILE after --after milliseconds, then exit")
            ->type_name("FILE");
    command
        ->add_option("--after", options->afterMs,
                     "Milliseconds of idling before the screenshot (default 500)")
        ->type_name("MS")
        ->check(CLI::Range(0, 3600000))
        ->needs(screenshot);
    command->add_flag("-q,--quiet", options->quiet, "No report on standard error");
    commands.add(command, [options] { runEditor(*options); });
}

} // namespace kyt
