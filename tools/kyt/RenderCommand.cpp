// `kyt render PLUGIN SONG.mid -o OUT ...`: plays a Standard MIDI File through a plug-in offline,
// every event at its exact frame, into an audio file or standard output.
#include "protocol/host/KytError.h"
#include "protocol/host/MidiFile.h"
#include "tools/kyt/CommandSet.h"
#include "tools/kyt/RenderPlan.h"
#include "tools/kyt/SongRender.h"
#include "tools/kyt/StandardInput.h"
#include "tools/kyt/UsageError.h"

#include <memory>

namespace kyt {
namespace {

// Holds everything the command line fills in: the shared render options plus the song's path.
struct RenderCommandOptions {
    RenderOptions render;
    std::string song;
};

// "-" reads standard input, up to kMaxFileBytes; any other text is a file path. A failed read
// throws, with the message prefixed by "standard input" or by the path.
midifile::Song loadSong(const std::string& path) {
    if (path == "-") {
        const std::vector<std::uint8_t> bytes =
            readStandardInput("a MIDI file", midifile::kMaxFileBytes);
        midifile::ReadResult song = midifile::readMidi(bytes);
        if (!song)
            throw KytError("standard input: " + song.error.message());
        return std::move(*song.song);
    }
    midifile::ReadResult song = midifile::loadMidiFile(path);
    if (!song)
        throw KytError(path + ": " + song.error.message());
    return std::move(*song.song);
}

void runRender(const RenderCommandOptions& options) {
    // The plan is made first, so option errors are reported before anything is read. Standard
    // input can supply only one of the song and the state, so asking for both is refused before
    // either is read.
    const RenderPlan plan = makePlan(options.render);
    if (options.song == "-" && options.render.state == "-")
        throw UsageError("the song and the state cannot both come from standard input");
    const midifile::Song song = loadSong(options.song);
    renderSong(options.render, plan, song, options.song);
}

} // namespace

// The options live in a shared_ptr: the parser writes into them while parsing, and the lambda
// keeps them alive until the command runs after this function has returned.
void addRenderCommand(CLI::App& app, CommandSet& commands) {
    auto o = std::make_shared<RenderCommandOptions>();
    CLI::App* command =
        app.add_subcommand("render", "Render a Standard MIDI File through a plug-in");
    command->add_option("PLUGIN", o->render.plugin, "The plug-in (.so)")->required();
    command
        ->add_option("SONG", o->song,
                     "The Standard MIDI File (type 0 or 1), or - for standard input")
        ->required();
    // The shared render options are added after the two positional arguments.
    addRenderOptions(*command, o->render);
    commands.add(command, [o] { runRender(*o); });
}

} // namespace kyt
