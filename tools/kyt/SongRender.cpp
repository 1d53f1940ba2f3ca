// The one render path of `kyt render` and `kyt note`.
#include "tools/kyt/SongRender.h"

#include "protocol/host/AudioActivation.h"
#include "protocol/host/EventDelivery.h"
#include "protocol/host/EventSchedule.h"
#include "protocol/host/KytError.h"
#include "protocol/host/PluginBuffers.h"
#include "protocol/host/PluginHost.h"
#include "protocol/host/StateBlock.h"
#include "tools/kyt/AudioSink.h"
#include "tools/kyt/Interrupt.h"
#include "tools/kyt/OutputFile.h"
#include "tools/kyt/OutputMix.h"
#include "tools/kyt/OutputStage.h"
#include "tools/kyt/ProgramChoice.h"
#include "tools/kyt/ProgressDisplay.h"
#include "tools/kyt/StateFiles.h"
#include "tools/kyt/TailWatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace kyt {
namespace {

// The longest an automatic tail may run after the song's end; tailFor turns it into a frame limit,
// and report names it when the tail is cut there.
constexpr double kAutoTailLimitSeconds = 60.0;
constexpr std::uint8_t kProgramChange = 0xC0;

std::string decibels(float level) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dBFS", 20.0 * std::log10(std::max(level, 1e-10f)));
    return text;
}

// Writes the end-of-render warnings to standard error: clipping with the peak's value, time and
// channel counted from 1, samples that were not numbers, a render with nothing to normalise, and a
// tail cut at the automatic limit.
void report(const OutputStage& stage, const TailWatch& tail, const RenderPlan& plan,
            bool normalised) {
    const LevelMeter& meter = stage.meter();
    if (meter.samplesOverFullScale() > 0) {
        char peak[32];
        std::snprintf(peak, sizeof peak, "%.3f", meter.peak());
        std::fprintf(stderr,
                     "kyt: clipping: peak %s (%s) at %s on channel %d; %llu samples above full "
                     "scale%s\n",
                     peak, decibels(meter.peak()).c_str(),
                     clockText(meter.peakFrame(), plan.sampleRate).c_str(), meter.peakChannel() + 1,
                     static_cast<unsigned long long>(meter.samplesOverFullScale()),
                     plan.format.sample == SampleFormat::Float32
                         ? " (kept in the float file; --normalize or --gain lowers it)"
                         : " (clipped in the file; --normalize or --gain avoids it)");
    }
    if (stage.nonFiniteSamples() > 0)
        std::fprintf(stderr,
                     "kyt: warning: the plug-in produced %llu samples that are not numbers; they "
                     "were written as silence\n",
                     static_cast<unsigned long long>(stage.nonFiniteSamples()));
    if (!normalised)
        std::fprintf(stderr, "kyt: warning: nothing to normalise, the render is silent\n");
    // Only an automatic tail can set this, since a fixed watcher has no quiet frames and never
    // reaches the code that sets it.
    if (tail.cutAtLimit())
        std::fprintf(stderr,
                     "kyt: note: still sounding %d s after the song; the tail stops there\n",
                     static_cast<int>(kAutoTailLimitSeconds));
}

// A fixed tail rounds its seconds to frames after songEnd, so 2.5 s at 48000 Hz stops 120000
// frames after the song; an automatic tail waits for one second of quiet (rate frames), with its
// limit 60 s after songEnd, 2880000 frames at 48000 Hz.
TailWatch tailFor(const RenderPlan& plan, std::uint64_t songEnd) {
    const std::uint32_t rate = plan.sampleRate;
    if (plan.tailSeconds)
        return TailWatch::fixed(songEnd +
                                static_cast<std::uint64_t>(std::llround(*plan.tailSeconds * rate)));
    return TailWatch::untilQuiet(
        songEnd, rate, songEnd + static_cast<std::uint64_t>(kAutoTailLimitSeconds * rate));
}

} // namespace

// Called before the plug-in is opened, so a plug-in the loop cannot drive fails early; state-block
// support is required only when a state is to be imported.
void checkPluginRenders(PluginHost& host, bool importsState) {
    const EffectRecord& r = host.record();
    const std::string who = host.path() + ": " + host.displayName();
    if (r.outputCount < 1)
        throw KytError(who + " has no audio outputs");
    if (r.replacingEntry == nullptr || !host.hasFlag(kFlagReplacingRender))
        throw KytError(who + " cannot render by replacing");
    if (importsState)
        requireStateBlocks(host);
}

void renderSong(const RenderOptions& options, const RenderPlan& plan, const midifile::Song& song,
                const std::string& songInput) {
    // This check comes before anything is opened, so that opening the output cannot replace the
    // song, plug-in or state file that the render is meant to read.
    refuseOverwritingInputs(options.output, {&songInput, &options.plugin, &options.state});
    std::vector<std::uint8_t> state;
    if (!options.state.empty())
        state = readStateInput(options.state);
    OutputFile output(options.output, "audio");

    const std::uint32_t rate = plan.sampleRate;
    const std::uint32_t block = options.blockSize;
    PluginHost host(options.plugin, {rate, block});
    // The state is non-empty exactly when --state was given, because an empty state input throws,
    // so state blocks are demanded only then.
    checkPluginRenders(host, !state.empty());

    // Everything the render loop touches is allocated here, before audio starts.
    const EventSchedule schedule(song, rate);
    EventDelivery delivery(host, schedule.maxEventsPerBlock(1));
    BlockEvents programEvent(1);
    PluginBuffers buffers(host.record().inputCount, host.record().outputCount, block);
    const OutputMix mix(plan.outputMode, host.record().outputCount);
    // The file's channel count comes from the output mode and the plug-in's output count, not from
    // the plan, so format.channels is filled in here.
    const int channels = mix.fileChannels();
    std::vector<float> interleaved(static_cast<std::size_t>(channels) * block);

    AudioFormat format = plan.format;
    format.channels = channels;
    AudioSink sink(output, format);
    OutputStage stage(plan, channels, sink);

    // The state is imported right after opening, before the program and settings are resolved
    // against the plug-in.
    host.open();
    if (!state.empty())
        importStateBlock(host, state);
    // Names are looked up in what the state brought.
    std::optional<ProgramChoice> program;
    if (!options.program.empty())
        program = chooseProgram(host, options.program);
    const std::vector<ParameterSetting> settings =
        resolveSettings(host, plan.settings, options.channel);
    // A choice not marked midi is selected by request now, before activation; a midi choice is
    // sent as an event once audio is active.
    if (program && !program->midi)
        host.dispatch(reqSelectProgram, 0, program->number);

    const std::uint64_t songEnd = schedule.endFrame();
    TailWatch tail = tailFor(plan, songEnd);
    // Progress is drawn only when not quiet and standard error is a terminal.
    ProgressDisplay progress(!options.quiet && ::isatty(STDERR_FILENO), rate, songEnd);
    std::uint64_t written = 0;
    {
        // The program change, the parameter writes and every render call happen inside this scope;
        // finishing the stage and the sink comes after it.
        AudioActivation active(host);
        if (program && program->midi) {
            // Before the song's first event, in a list of its own; settings come after it, since
            // a program change loads the part's parameters.
            const std::array<ScheduledEvent, 1> change = {
                ScheduledEvent{0,
                               {static_cast<std::uint8_t>(kProgramChange | (options.channel - 1)),
                                static_cast<std::uint8_t>(program->number), 0}}};
            std::size_t taken = 0;
            host.dispatch(reqEvents, 0, 0, &programEvent.fill(change, taken, 0, 1));
        }
        for (const ParameterSetting& s : settings)
            host.writeParameter(s.index, s.value);

        // The index of the next event in the schedule, shared by callLength and deliver across the
        // blocks.
        std::size_t nextEvent = 0;
        // The loop has no end condition: it runs past the song into the tail and stops only when
        // the watcher keeps fewer frames than were rendered, so if the stop frame falls exactly on
        // a block's end, one more block is rendered and keep returns 0.
        for (std::uint64_t start = 0;;) {
            // Checked once per block, so an interrupt ends the render between blocks by throwing.
            stopIfInterrupted();
            const std::uint32_t frames = callLength(schedule.events(), nextEvent, start, block);
            delivery.deliver(schedule.events(), nextEvent, start, frames);
            host.render(buffers.inputs(), buffers.outputs(), static_cast<std::int32_t>(frames));
            mix.interleave(buffers.outputs(), frames, interleaved.data());
            // Only the leading frames that belong to the render reach the stage, so the file ends
            // exactly on the stop frame.
            const std::size_t keep = tail.keep(interleaved.data(), channels, frames, start);
            stage.take(interleaved.data(), keep, start);
            written += keep;
            progress.update(written);
            start += frames;
            if (keep < frames)
                break;
        }
    }
    // This comes after the loop so that normalising sees the peak of the whole render; false means
    // there was nothing to normalise.
    const bool normalised = stage.finish();
    // Checked again before the sink is finished, so an interrupt during finishing leaves the
    // output uncompleted.
    stopIfInterrupted();
    sink.finish();
    progress.finish(written, "Wrote " + output.name() + ": " + clockText(written, rate) + ", " +
                                 std::to_string(rate) + " Hz, " + std::to_string(channels) +
                                 " channels, " + describe(format) + ", peak " +
                                 decibels(stage.meter().peak()));
    // Quiet suppresses these warnings as well.
    if (!options.quiet)
        report(stage, tail, plan, normalised);
}

} // namespace kyt
