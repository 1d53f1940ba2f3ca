// `kyt render PLUGIN SONG.mid -o OUT ...`: plays a Standard MIDI File through a plug-in offline,
// every event at its exact frame, into an audio file or standard output.
#include "AudioSink.h"
#include "CommandSet.h"
#include "EventSchedule.h"
#include "KytError.h"
#include "LevelMeter.h"
#include "MidiFile.h"
#include "OutputMix.h"
#include "PendingFile.h"
#include "PluginBuffers.h"
#include "PluginHost.h"
#include "ProgressDisplay.h"
#include "RenderPlan.h"
#include "StateBlock.h"
#include "TailWatch.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace kyt {
namespace {

constexpr double kAutoTailLimitSeconds = 60.0;

volatile std::sig_atomic_t interrupted = 0;

void checkPluginFits(PluginHost& host, const RenderOptions& options, const RenderPlan& plan,
                     bool importsState) {
    const EffectRecord& r = host.record();
    const std::string who = host.path() + ": " + host.displayName();
    if (r.outputCount < 1)
        throw KytError(who + " has no audio outputs");
    if (r.replacingEntry == nullptr || !host.hasFlag(kFlagReplacingRender))
        throw KytError(who + " cannot render by replacing");
    if (importsState)
        requireStateBlocks(host);
    if (options.program >= r.programCount)
        throw KytError("--program " + std::to_string(options.program) + ": " + who + " has " +
                       std::to_string(r.programCount) + " programs (0 to " +
                       std::to_string(r.programCount - 1) + ")");
    for (const ParameterSetting& s : plan.settings)
        if (s.index >= r.parameterCount)
            throw KytError("--set " + std::to_string(s.index) + "=...: " + who + " has " +
                           std::to_string(r.parameterCount) + " parameters (0 to " +
                           std::to_string(r.parameterCount - 1) + ")");
}

// Audio on (request 12) for as long as it lives; off again on every way out.
class AudioActivation {
public:
    explicit AudioActivation(PluginHost& host) : host_(host) {
        host_.dispatch(reqAudioActive, 0, 1);
    }
    ~AudioActivation() { host_.dispatch(reqAudioActive, 0, 0); }
    AudioActivation(const AudioActivation&) = delete;
    AudioActivation& operator=(const AudioActivation&) = delete;

private:
    PluginHost& host_;
};

// Ctrl-C ends the render through the normal error path, so a partial file is removed.
class InterruptGuard {
public:
    InterruptGuard() {
        struct sigaction action {};
        action.sa_handler = [](int) { interrupted = 1; };
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~InterruptGuard() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

std::string decibels(float level) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dBFS", 20.0 * std::log10(std::max(level, 1e-10f)));
    return text;
}

// As most hosts do, a MIDI program change also selects the plug-in's program when it offers a
// bank of them; the event itself still reaches the plug-in.
void followProgramChanges(PluginHost& host, const BlockEvents& block, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        const MidiEvent& event = block.event(static_cast<std::size_t>(i));
        if ((event.midiData[0] & 0xF0) == 0xC0)
            host.dispatch(reqSelectProgram, 0, event.midiData[1]);
    }
}

void report(const LevelMeter& meter, const TailWatch& tail, const RenderOptions& options,
            const RenderPlan& plan) {
    if (meter.samplesOverFullScale() > 0) {
        char peak[32];
        std::snprintf(peak, sizeof peak, "%.3f", meter.peak());
        std::fprintf(stderr,
                     "kyt: clipping: peak %s (%s) at %s on channel %d; %llu samples above full "
                     "scale%s\n",
                     peak, decibels(meter.peak()).c_str(),
                     clockText(meter.peakFrame(), options.sampleRate).c_str(),
                     meter.peakChannel() + 1,
                     static_cast<unsigned long long>(meter.samplesOverFullScale()),
                     plan.format.sample == SampleFormat::Float32 ? " (kept in the float file)"
                                                                 : " (clipped in the file)");
    }
    if (meter.nonFiniteSamples() > 0)
        std::fprintf(stderr,
                     "kyt: warning: the plug-in produced %llu samples that are not numbers; they "
                     "were written as silence\n",
                     static_cast<unsigned long long>(meter.nonFiniteSamples()));
    if (tail.cutAtLimit() && !options.quiet)
        std::fprintf(stderr,
                     "kyt: note: still sounding %d s after the song; the tail stops there\n",
                     static_cast<int>(kAutoTailLimitSeconds));
}

void runRender(const RenderOptions& options) {
    InterruptGuard interruptGuard;
    const RenderPlan plan = makePlan(options);
    if (options.output != "-")
        refuseOverwritingInputs(options.output, {&options.song, &options.plugin, &options.state});
    const int streamDescriptor = options.output == "-" ? takeStandardOutputForAudio() : -1;

    const midifile::ReadResult song = midifile::loadMidiFile(options.song);
    if (!song)
        throw KytError(options.song + ": " + song.error.message());
    std::vector<std::uint8_t> state;
    if (!options.state.empty())
        state = readStateFile(options.state);

    const std::uint32_t rate = options.sampleRate;
    const std::uint32_t block = options.blockSize;
    PluginHost host(options.plugin, {rate, block});
    checkPluginFits(host, options, plan, !state.empty());

    // Everything the block loop touches is allocated here, before audio starts.
    const EventSchedule schedule(*song.song, rate);
    BlockEvents blockEvents(schedule.maxEventsPerBlock(block));
    PluginBuffers buffers(host.record().inputCount, host.record().outputCount, block);
    const OutputMix mix(plan.outputMode, host.record().outputCount);
    const int channels = mix.fileChannels();
    std::vector<float> interleaved(static_cast<std::size_t>(channels) * block);

    AudioFormat format = plan.format;
    format.channels = channels;
    AudioSink sink(options.output, format, streamDescriptor);

    host.open();
    if (!state.empty())
        importStateBlock(host, state);
    if (options.program >= 0)
        host.dispatch(reqSelectProgram, 0, options.program);
    for (const ParameterSetting& s : plan.settings)
        host.writeParameter(s.index, s.value);

    const std::uint64_t songEnd = schedule.endFrame();
    TailWatch tail = plan.tailSeconds
                         ? TailWatch::fixed(songEnd + static_cast<std::uint64_t>(
                                                          std::llround(*plan.tailSeconds * rate)))
                         : TailWatch::untilQuiet(
                               songEnd, rate,
                               songEnd + static_cast<std::uint64_t>(kAutoTailLimitSeconds * rate));
    LevelMeter meter;
    ProgressDisplay progress(!options.quiet && ::isatty(STDERR_FILENO), rate, songEnd);
    std::uint64_t written = 0;
    {
        AudioActivation active(host);
        const bool selectsPrograms = host.record().programCount > 1;
        std::size_t nextEvent = 0;
        for (std::uint64_t blockStart = 0;; blockStart += block) {
            if (interrupted)
                throw KytError("interrupted");
            EventList& events = blockEvents.fill(schedule.events(), nextEvent, blockStart, block);
            if (selectsPrograms)
                followProgramChanges(host, blockEvents, events.count);
            if (events.count > 0)
                host.dispatch(reqEvents, 0, 0, &events);
            host.render(buffers.inputs(), buffers.outputs(), static_cast<std::int32_t>(block));
            mix.interleave(buffers.outputs(), block, interleaved.data());
            const std::size_t keep = tail.keep(interleaved.data(), channels, block, blockStart);
            meter.measure(interleaved.data(), channels, keep, blockStart);
            sink.write(interleaved.data(), keep);
            written += keep;
            progress.update(written);
            if (keep < block)
                break;
        }
    }
    sink.finish();
    progress.finish(written, "Wrote " +
                                 (options.output == "-" ? "standard output" : options.output) +
                                 ": " + clockText(written, rate) + ", " + std::to_string(rate) +
                                 " Hz, " + std::to_string(channels) + " channels, " +
                                 describe(format) + ", peak " + decibels(meter.peak()));
    report(meter, tail, options, plan);
}

} // namespace

void addRenderCommand(CLI::App& app, CommandSet& commands) {
    auto o = std::make_shared<RenderOptions>();
    CLI::App* command =
        app.add_subcommand("render", "Render a Standard MIDI File through a plug-in");
    command->add_option("PLUGIN", o->plugin, "The plug-in (.so)")->required();
    command->add_option("SONG", o->song, "The Standard MIDI File (type 0 or 1)")->required();
    command
        ->add_option("-o,--output", o->output, "The audio file to write, or - for standard output")
        ->required();
    command->add_option("-r,--rate", o->sampleRate, "Sample rate in Hz")
        ->check(CLI::Range(22050, 192000))
        ->capture_default_str();
    command
        ->add_option("-b,--bits", o->bits,
                     "Sample format: 16, 24 or 32f (default 32f; 24 for FLAC)")
        ->check(CLI::IsMember({"16", "24", "32f"}));
    command
        ->add_option("-t,--type", o->type,
                     "File type: wav, flac or raw (default: from the file name, else wav)")
        ->check(CLI::IsMember({"wav", "flac", "raw"}));
    command->add_option("--block", o->blockSize, "Frames per render call")
        ->check(CLI::Range(1, 8192))
        ->capture_default_str();
    command
        ->add_option("--tail", o->tail,
                     "After the song: auto (until a second below -90 dBFS) or SECONDS")
        ->capture_default_str();
    command->add_option("--state", o->state, "Load this state block file before rendering");
    command->add_option("--program", o->program, "Select this program before rendering")
        ->check(CLI::NonNegativeNumber);
    command
        ->add_option("--set", o->settings, "Set parameter INDEX to VALUE (0 to 1) before rendering")
        ->type_name("INDEX=VALUE")
        ->allow_extra_args(false);
    command
        ->add_option("--outputs", o->outputs,
                     "mix: stereo mix-down of all outputs; all: every output")
        ->check(CLI::IsMember({"mix", "all"}))
        ->capture_default_str();
    command->add_flag("-q,--quiet", o->quiet, "No progress display");
    commands.add(command, [o] { runRender(*o); });
}

} // namespace kyt
