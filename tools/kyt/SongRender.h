// The one render path of `kyt render` and `kyt note`: loads the plug-in, prepares it as the
// options say and plays a song through it into the output, every event on its exact frame.
#pragma once

#include "protocol/host/MidiFile.h"
#include "protocol/host/PluginHost.h"
#include "tools/kyt/RenderPlan.h"

#include <string>

namespace kyt {

// Throws KytError unless the plug-in has outputs and renders by replacing, and, when a state is to
// be imported, carries its state in blocks.
void checkPluginRenders(PluginHost& host, bool importsState);

// songInput: the song's file for the check that the output does not replace it, or empty.
// Throws KytError, UsageError for options the plug-in cannot take, Interrupted.
void renderSong(const RenderOptions& options, const RenderPlan& plan, const midifile::Song& song,
                const std::string& songInput);

} // namespace kyt
