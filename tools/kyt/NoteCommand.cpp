// `kyt note PLUGIN [KEY...] -o OUT ...`: one note or a chord through a plug-in, for auditioning a
// sound and for scripts that compare sounds. It shares every option and the render path with
// `kyt render`.
#include "protocol/host/KytError.h"
#include "tools/kyt/CommandSet.h"
#include "tools/kyt/NoteSong.h"
#include "tools/kyt/RenderPlan.h"
#include "tools/kyt/SongRender.h"
#include "tools/kyt/UsageError.h"

#include <cmath>
#include <memory>

namespace kyt {
namespace {

// Upper bound for --length, in seconds, checked in runNote.
constexpr double kMaxNoteSeconds = 600.0;

struct NoteOptions {
    RenderOptions render;
    std::vector<std::string> keys = {"C4"};
    int velocity = 100;
    double seconds = 1.0;
};

// Keys are turned into numbers one by one, and the first one keyNamed rejects throws a UsageError
// that names it.
void runNote(const NoteOptions& options) {
    const RenderPlan plan = makePlan(options.render);
    std::vector<int> keys;
    for (const std::string& text : options.keys) {
        const std::optional<int> key = keyNamed(text);
        if (!key)
            throw UsageError("key " + text +
                             ": expected a MIDI key 0 to 127 or a note name "
                             "such as C4 (middle C), F#3 or Bb2");
        keys.push_back(*key);
    }
    // Written as a negated range so that a NaN length, for which every comparison is false, is
    // rejected too.
    if (!(options.seconds > 0.0 && options.seconds <= kMaxNoteSeconds))
        throw UsageError("--length: expected seconds above 0, up to 600");
    renderSong(options.render, plan,
               noteSong(keys, options.render.channel - 1, options.velocity, options.seconds), {});
}

} // namespace

void addNoteCommand(CLI::App& app, CommandSet& commands) {
    // The options live in a shared_ptr held by the callback, so they outlive this function and
    // CLI11 fills them while parsing.
    auto o = std::make_shared<NoteOptions>();
    CLI::App* command = app.add_subcommand(
        "note", "Render one note or a chord through a plug-in, to audition a sound");
    command->add_option("PLUGIN", o->render.plugin, "The plug-in (.so)")->required();
    command
        ->add_option("KEY", o->keys,
                     "Keys to hold together: MIDI numbers 0 to 127 or note names such as C4, F#3, "
                     "Bb2; C4 is middle C (key 60) and A4 is 440 Hz")
        ->capture_default_str();
    command->add_option("--velocity", o->velocity, "Note-on velocity, 1 to 127")
        ->check(CLI::Range(1, 127))
        ->capture_default_str();
    command
        ->add_option("--length", o->seconds,
                     "Seconds the keys are held; the tail follows as --tail says")
        ->type_name("SECONDS")
        ->capture_default_str();
    addRenderOptions(*command, o->render);
    commands.add(command, [o] { runNote(*o); });
}

} // namespace kyt
