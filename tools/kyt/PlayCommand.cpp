// `kyt play PLUGIN [--state FILE] [--set ...] [--editor] [--name NAME] [--midi PORT...]
// [--audio PORT...] [--no-connect] [--save-state FILE]`: a plug-in played live as a JACK client
// until Ctrl-C, SIGTERM or, with --editor, until its window is closed.
#include "protocol/host/KytError.h"
#include "protocol/host/PluginHost.h"
#include "protocol/host/StateBlock.h"
#include "tools/kyt/CommandSet.h"
#include "tools/kyt/EditorSession.h"
#include "tools/kyt/HostWindow.h"
#include "tools/kyt/Interrupt.h"
#include "tools/kyt/JackPlayClient.h"
#include "tools/kyt/ParameterSettings.h"
#include "tools/kyt/PlayEngine.h"
#include "tools/kyt/PortNames.h"
#include "tools/kyt/SongRender.h"
#include "tools/kyt/StateFiles.h"
#include "tools/kyt/UsageError.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace kyt {
namespace {

using namespace std::chrono_literals;

// JACK's limit for client names, terminator included, is 64 bytes.
constexpr std::size_t kMaxClientName = 63;
// How long the last period that releases the notes may take to come: a few periods at the
// longest JACK periods, and never a hang when the server has stalled.
constexpr auto kReleaseWait = 1s;

// Filled by CLI11 through the shared pointer in addPlayCommand and read by runPlay. An empty
// string means the option was not given.
struct PlayOptions {
    std::string plugin;
    std::string state;
    std::string saveState;
    std::vector<std::string> settings;
    std::string name;
    std::vector<std::string> midi;
    std::vector<std::string> audio;
    bool editor = false;
    bool noConnect = false;
    bool quiet = false;
};

// Runs before JACK or the plug-in is touched, so usage errors come first. --save-state may name
// the --state file but not the plug-in itself.
void checkOptions(const PlayOptions& options) {
    if (options.name.size() > kMaxClientName)
        throw UsageError("--name: at most 63 bytes, as JACK allows");
    if (options.name.find(':') != std::string::npos)
        throw UsageError("--name " + options.name + ": JACK client names hold no colon");
    if (options.state == "-" && options.saveState == "-")
        throw UsageError("use a file for --state or --save-state: both cannot be standard streams");
    if (!options.saveState.empty())
        refuseOverwritingInputs(options.saveState, {&options.plugin});
}

// By default the plug-in's file name without its extension ("tarsk"), as JACK allows it.
std::string clientName(const PlayOptions& options) {
    if (!options.name.empty())
        return options.name;
    // "/x/tarsk.so" gives "tarsk". Colons and control characters become '_', and a name left empty
    // falls back to "kyt".
    std::string name = std::filesystem::path(options.plugin).stem().string();
    for (char& c : name)
        if (c == ':' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    name = name.substr(0, kMaxClientName);
    return name.empty() ? "kyt" : name;
}

std::vector<std::string> outputLabels(PluginHost& host) {
    std::vector<std::string> labels;
    // One label per output, in output order, with an empty label where the plug-in does not
    // answer. The last byte is forced to NUL so a label that fills its array still ends.
    for (std::int32_t i = 0; i < host.record().outputCount; ++i) {
        PinInfo pin{};
        if (host.dispatch(reqOutputInfo, i, 0, &pin) != 0) {
            pin.label[sizeof pin.label - 1] = '\0';
            labels.emplace_back(pin.label);
        } else {
            labels.emplace_back();
        }
    }
    return labels;
}

std::string listed(const std::vector<std::string>& ports) {
    std::string text;
    for (const std::string& port : ports)
        text += (text.empty() ? "" : ", ") + port;
    return text;
}

// Connects as the options say and tells what was connected: "MIDI from ...; audio to ...".
std::string connect(JackPlayClient& client, const PlayOptions& options, std::size_t outputs) {
    // Returns the text for the start-up report without touching any port.
    if (options.noConnect)
        return "nothing connected";
    const std::vector<std::string> sources =
        options.midi.empty() ? client.physicalMidiSources() : client.midiSources(options.midi);
    std::vector<std::string> targets =
        options.audio.empty() ? client.physicalAudioTargets() : client.audioTargets(options.audio);
    // By default the first pair only: an instrument's further outputs are for the user to route.
    if (options.audio.empty() && targets.size() > 2)
        targets.resize(2);
    client.connectMidi(sources);
    std::vector<std::string> used;
    // Outputs beyond the targets stay unconnected, and targets beyond the outputs go unused. With
    // 4 outputs and the default pair, only outputs 0 and 1 are connected.
    for (std::size_t o = 0; o < outputs && o < targets.size(); ++o) {
        client.connectOutput(o, targets[o]);
        used.push_back(targets[o]);
    }
    // A one-output instrument sounds on both sides of the pair.
    if (outputs == 1 && options.audio.empty() && targets.size() == 2) {
        client.connectOutput(0, targets[1]);
        used.push_back(targets[1]);
    }
    return "MIDI from " + (sources.empty() ? std::string("no port yet") : listed(sources)) +
           "; audio to " + (used.empty() ? std::string("no port yet") : listed(used));
}

// Until a signal, the window's closing or the server's end.
void playUntilEnd(PluginHost& host, JackPlayClient& client, std::optional<HostWindow>& window) {
    // With an editor window the session's idle loop watches for the end. Otherwise the loop polls
    // the signal and the server every 20 ms.
    const auto serverGone = [&client] { return client.shutDown(); };
    if (window) {
        EditorSession editor(host, *window);
        editor.idleUntilEnd(std::nullopt, serverGone);
        return;
    }
    while (interruptSignal() == 0 && !serverGone())
        std::this_thread::sleep_for(20ms); // a signal ends the sleep at once
}

// Sends all-notes-off through one last period, while the server still runs.
void releaseNotes(PlayEngine& engine, const JackPlayClient& client) {
    // Polls every 2 ms until the engine reports the notes released, the server stops, or
    // kReleaseWait passes, whichever comes first.
    engine.releaseAllNotes();
    const auto until = std::chrono::steady_clock::now() + kReleaseWait;
    while (!engine.notesReleased() && !client.shutDown() &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(2ms);
}

void runPlay(const PlayOptions& options) {
    checkOptions(options);
    std::vector<SettingRequest> requests;
    // All --set texts are parsed before JACK starts, so a malformed one fails without opening
    // anything.
    for (const std::string& setting : options.settings)
        requests.push_back(parseSetting(setting));
    SessionStateFiles files(options.state, options.saveState);

    std::vector<std::uint8_t> finalState;
    std::string finalName;
    std::uint64_t xruns = 0;
    bool serverGone = false;
    {
        // The plug-in is closed after the client: JACK's thread must be done with it.
        std::unique_ptr<PluginHost> host;
        std::optional<HostWindow> window;
        std::unique_ptr<PlayEngine> engine;
        std::optional<JackPlayClient> client;
        // The client comes first because its sample rate and period size configure the plug-in.
        client.emplace(clientName(options));
        host = std::make_unique<PluginHost>(
            options.plugin, HostSettings{client->sampleRate(), client->periodFrames()});
        checkPluginRenders(*host, !files.start.empty() || files.saved.has_value());
        if (options.editor) {
            if (!host->hasFlag(kFlagHasEditor))
                throw KytError(options.plugin + ": the plug-in has no editor");
            window.emplace();
        }
        host->open();
        // The state is loaded before --set is applied, so the settings override what the state
        // holds. Bare names mean part 1 here.
        if (!files.start.empty())
            importStateBlock(*host, files.start);
        for (const ParameterSetting& s : resolveSettings(*host, requests, 1))
            host->writeParameter(s.index, s.value);

        // Ports are registered before activation, and activation comes before connect, since JACK
        // connects only an active client's ports.
        client->registerPorts(jackPortNames(outputLabels(*host)));
        engine = std::make_unique<PlayEngine>(*host, client->periodFrames(),
                                              client->midiEventCapacity());
        engine->start();
        client->activate(*engine);
        const std::string connections =
            connect(*client, options, static_cast<std::size_t>(host->record().outputCount));
        if (!options.quiet)
            std::cerr << "Playing " << host->displayName() << " as JACK client " << client->name()
                      << " (" << client->sampleRate() << " Hz, " << client->periodFrames()
                      << "-frame periods): " << connections << ". "
                      << (options.editor ? "Close the window or press Ctrl-C to stop."
                                         : "Ctrl-C to stop.")
                      << std::endl;

        playUntilEnd(*host, *client, window);

        // Read before releasing notes: once the server has gone, no period would come to carry
        // them.
        serverGone = client->shutDown();
        if (!serverGone)
            releaseNotes(*engine, *client);
        // Read while the client still exists. Then the client is destroyed before the engine, so
        // JACK's thread is done with the engine before it goes.
        xruns = client->xruns();
        client.reset();
        engine.reset();
        // The state is exported inside the block because the host is destroyed at its end. The
        // file itself is written only after everything is closed.
        if (files.saved) {
            const std::span<const std::uint8_t> block = exportStateBlock(*host);
            finalState.assign(block.begin(), block.end());
            finalName = host->displayName();
        }
    }
    if (files.saved)
        files.save(finalState, finalName, options.quiet);
    if (!options.quiet && xruns > 0)
        std::cerr << "kyt: " << xruns << (xruns == 1 ? " xrun" : " xruns") << " while playing\n";
    // A server that stopped counts as an error only when no signal asked play to end.
    if (serverGone && interruptSignal() == 0)
        throw KytError("the JACK server stopped while kyt was playing");
}

} // namespace

void addPlayCommand(CLI::App& app, CommandSet& commands) {
    // Shared between the option bindings and the command's callback, so the options outlive this
    // function.
    auto options = std::make_shared<PlayOptions>();
    CLI::App* command = app.add_subcommand(
        "play", "Play a plug-in live as a JACK client, from a MIDI keyboard, until Ctrl-C");
    command->add_option("PLUGIN", options->plugin, "The plug-in (.so)")->required();
    command
        ->add_option("--state", options->state,
                     "Load this state block file (- for standard input) before playing")
        ->type_name("FILE");
    // The ',' delimiter splits "a=0.5,b=1" into two settings, so neither a name nor a value can
    // contain a comma.
    command
        ->add_option("--set", options->settings,
                     "Set parameters (values 0 to 1) before playing, by INDEX (from 0) or NAME as "
                     "kyt info shows them, several separated by commas; PART:NAME for a part of "
                     "a plug-in whose parameters repeat in parts, a bare NAME for part 1")
        ->type_name("NAME=VALUE[,...]")
        ->allow_extra_args(false)
        ->delimiter(',');
    command->add_flag("--editor", options->editor,
                      "Open the plug-in's editor in a window; closing it ends play");
    command
        ->add_option(
            "--name", options->name,
            "The JACK client's name (default: the plug-in's file name without .so; JACK numbers "
            "a name already taken)")
        ->type_name("NAME");
    command
        ->add_option("--midi", options->midi,
                     "Connect these MIDI ports to kyt's input instead of every hardware MIDI "
                     "input: full names as jack_lsp lists them, or regular expressions")
        ->type_name("PORT");
    command
        ->add_option("--audio", options->audio,
                     "Connect the outputs, in order, to these ports instead of the first hardware "
                     "playback pair: full names or regular expressions, each adding the ports it "
                     "matches")
        ->type_name("PORT");
    CLI::Option* noConnect =
        command->add_flag("--no-connect", options->noConnect, "Connect nothing");
    // --no-connect cannot be combined with --midi or --audio, since they would name ports it never
    // connects.
    noConnect->excludes(command->get_option("--midi"))->excludes(command->get_option("--audio"));
    command
        ->add_option("--save-state", options->saveState,
                     "When play ends, write the plug-in's state block to FILE (- for standard "
                     "output); it may be the --state file")
        ->type_name("FILE");
    command->add_flag("-q,--quiet", options->quiet, "No report on standard error");
    // runPlay runs only when the command is chosen, after CLI11 has filled the options.
    commands.add(command, [options] { runPlay(*options); });
}

} // namespace kyt
