// `kyt editor PLUGIN [--state FILE] [--save-state FILE] [--watch] [--screenshot FILE --after MS]`:
// a plug-in's editor in a top-level X11 window, idled as a host idles it, until the window is
// closed or kyt is interrupted.
#include "protocol/host/AudioActivation.h"
#include "protocol/host/KytError.h"
#include "protocol/host/PluginHost.h"
#include "protocol/host/StateBlock.h"
#include "tools/kyt/ChangeLog.h"
#include "tools/kyt/CommandSet.h"
#include "tools/kyt/EditorSession.h"
#include "tools/kyt/HostWindow.h"
#include "tools/kyt/Interrupt.h"
#include "tools/kyt/StateFiles.h"
#include "tools/kyt/UsageError.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace kyt {
namespace {

using Clock = EditorSession::Clock;

constexpr int kDefaultScreenshotDelay = 500; // ms

struct EditorOptions {
    std::string plugin;
    std::string screenshot;
    std::string state;
    std::string saveState;
    int afterMs = kDefaultScreenshotDelay;
    bool watch = false;
    bool quiet = false;
};

// The real standard output for --watch, while what the plug-in prints goes to standard error.
class WatchOutput {
public:
    WatchOutput() {
        std::fflush(stdout);
        const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        file_ = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
        if (file_ == nullptr) {
            if (fd >= 0)
                ::close(fd);
            throw KytError("cannot use standard output for --watch");
        }
    }
    ~WatchOutput() { std::fclose(file_); }
    WatchOutput(const WatchOutput&) = delete;
    WatchOutput& operator=(const WatchOutput&) = delete;

    [[nodiscard]] std::FILE* file() const { return file_; }

private:
    std::FILE* file_;
};

void checkOptions(const EditorOptions& options) {
    if (options.watch && options.saveState == "-")
        throw UsageError("--watch and --save-state - would both write to standard output");
    if (options.state == "-" && options.saveState == "-")
        throw UsageError("use a file for --state or --save-state: both cannot be standard streams");
    if (!options.screenshot.empty())
        refuseOverwritingInputs(options.screenshot,
                                {&options.plugin, &options.state, &options.saveState});
    // The state may be saved over the file it came from: it is read whole before the editor
    // opens and replaced only once the new one is complete.
    if (!options.saveState.empty())
        refuseOverwritingInputs(options.saveState, {&options.plugin});
}

// Runs the editor until the window closes or the screenshot is due. Throws when kyt was
// interrupted or the window closed before the screenshot.
void showEditor(const EditorOptions& options, PluginHost& host, HostWindow& window) {
    EditorSession editor(host, window);
    const bool screenshot = !options.screenshot.empty();
    std::optional<Clock::time_point> until;
    if (screenshot)
        until = Clock::now() + std::chrono::milliseconds(options.afterMs);
    const EditorSession::Ending ending = editor.idleUntilEnd(until);
    if (ending == EditorSession::Ending::interrupted)
        throw Interrupted();
    if (!screenshot)
        return;
    if (ending != EditorSession::Ending::deadline)
        throw KytError("the window was closed before the screenshot");
    // The editor's window pumps with a round trip first, so after one more idle the server
    // has drawn everything the editor sent before.
    host.dispatch(reqEditorIdle);
    window.writeScreenshot(options.screenshot);
    if (!options.quiet)
        std::cerr << "Wrote a screenshot of " << host.displayName() << "'s editor to "
                  << options.screenshot << "\n";
}

void runEditor(const EditorOptions& options) {
    checkOptions(options);
    // Before the plug-in loads: standard output is taken before the plug-in can print into it.
    SessionStateFiles files(options.state, options.saveState);
    std::optional<WatchOutput> watchOutput;
    std::optional<StandardOutputAside> aside;
    if (options.watch) {
        watchOutput.emplace();
        aside.emplace();
    }

    PluginHost host(options.plugin, HostSettings{});
    if (!host.hasFlag(kFlagHasEditor))
        throw KytError(options.plugin + ": the plug-in has no editor");
    HostWindow window;
    if (!files.start.empty() || files.saved)
        requireStateBlocks(host);
    host.open();
    if (!files.start.empty())
        importStateBlock(host, files.start);
    {
        std::optional<ChangeLog> changes;
        if (watchOutput)
            changes.emplace(host, watchOutput->file());
        AudioActivation audio(host);
        showEditor(options, host, window);
    }
    if (!files.saved)
        return;
    // After the editor has closed: closing ends a text entry still open, which may change
    // the state.
    const std::span<const std::uint8_t> block = exportStateBlock(host);
    stopIfInterrupted();
    files.save(block, host.displayName(), options.quiet);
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
    command
        ->add_option("--state", options->state,
                     "Load this state block file (- for standard input) before opening")
        ->type_name("FILE");
    command
        ->add_option("--save-state", options->saveState,
                     "When the window closes (or after --screenshot), write the plug-in's state "
                     "block to FILE (- for standard output); it may be the --state file")
        ->type_name("FILE");
    command->add_flag("--watch", options->watch,
                      "Print on standard output each change the plug-in reports to the host, as "
                      "it happens: 'begin INDEX TITLE', 'change INDEX VALUE TITLE', "
                      "'end INDEX TITLE' (VALUE normalised 0..1; no TITLE for an index that is "
                      "no parameter)");
    command->add_flag("-q,--quiet", options->quiet, "No report on standard error");
    commands.add(command, [options] { runEditor(*options); });
}

} // namespace kyt
