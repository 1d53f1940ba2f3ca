// The options `kyt render` and `kyt note` share, checked and turned into what a render needs
// before anything is loaded.
#include "tools/kyt/RenderPlan.h"

#include "protocol/host/KytError.h"
#include "tools/kyt/UsageError.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kyt {
namespace {

// The sample rate range accepted by makePlan, in Hz.
constexpr std::uint32_t kMinRate = 22050;
constexpr std::uint32_t kMaxRate = 192000;
// The limit on the size of --gain either way, in decibels, and the lowest peak --normalize takes.
constexpr double kMaxGainDb = 60.0;
constexpr double kMinNormalizeDbfs = -60.0;

// An explicit -t wins; dereferencing fileTypeNamed relies on the option check that allows only
// wav, flac or raw. Standard output, or a name with no extension, gives WAV; otherwise the
// extension decides. For example, "out.flac" gives FLAC, while an extension fileTypeOfPath does
// not recognise is a usage error.
FileType fileTypeFor(const RenderOptions& options) {
    if (!options.type.empty())
        return *fileTypeNamed(options.type);
    if (options.output == "-" || std::filesystem::path(options.output).extension().empty())
        return FileType::Wav;
    const auto type = fileTypeOfPath(options.output);
    if (!type)
        throw UsageError("cannot tell the file type of " + options.output +
                         " from its extension; give -t wav, flac or raw");
    return *type;
}

// %g writes the shortest form, so 6.5 shows as "6.5" and 60 as "60" in error messages.
std::string decibelText(double db) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", db);
    return text;
}

// Turns decibels into an amplitude factor: 0 dB gives 1.0, -6 dB about 0.501 and -1 dB about
// 0.891.
float fromDecibels(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

} // namespace

// A trailing k or K multiplies by 1000, so "44.1k" gives 44100 and "48k" gives 48000. An empty
// number (such as "k" alone), trailing characters, infinity, NaN, a leading minus, values beyond
// 32 bits and values that are not whole within 1e-6 (such as "44.1005k") give nullopt. The range
// check is left to makePlan.
std::optional<std::uint32_t> sampleRateNamed(const std::string& text) {
    std::string number = text;
    double unit = 1.0;
    if (!number.empty() && (number.back() == 'k' || number.back() == 'K')) {
        number.pop_back();
        unit = 1000.0;
    }
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    if (number.empty() || *end != '\0' || !std::isfinite(value) || number.front() == '-')
        return std::nullopt;
    const double hz = value * unit;
    if (hz > double(UINT32_MAX) || std::fabs(hz - std::round(hz)) > 1e-6)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::llround(hz));
}

// The bits, type and outputs options are limited to their listed values here, which the later
// parsing relies on. Rate, tail, gain and normalize are checked in makePlan.
void addRenderOptions(CLI::App& command, RenderOptions& o) {
    command
        .add_option("-o,--output", o.output,
                    "The audio file to write, or - for standard output. An existing device or "
                    "FIFO is written into directly")
        ->required();
    command
        .add_option("-r,--rate", o.rate,
                    "Sample rate in Hz, 22050 to 192000; 44.1k and 48k are accepted")
        ->capture_default_str();
    command
        .add_option("-b,--bits", o.bits, "Sample format: 16, 24 or 32f (default 32f; 24 for FLAC)")
        ->check(CLI::IsMember({"16", "24", "32f"}));
    command
        .add_option("-t,--type", o.type,
                    "File type: wav, flac or raw (default: from the file name, else wav)")
        ->check(CLI::IsMember({"wav", "flac", "raw"}));
    command
        .add_option("--block", o.blockSize,
                    "Largest frames per render call; a call also ends where the next event "
                    "starts, so every event begins a call of its own")
        ->check(CLI::Range(1, 8192))
        ->capture_default_str();
    command
        .add_option("--tail", o.tail,
                    "After the song: auto (until a second below -90 dBFS) or SECONDS")
        ->capture_default_str();
    command.add_option("--state", o.state,
                       "Load this state block file (- for standard input) before rendering");
    command.add_option(
        "--program", o.program,
        "A program by number (from 0) or by name, or part of one, in any case. A multi-timbral "
        "plug-in (see MIDI programs in kyt info) gets a MIDI program change on --channel before "
        "the song's first event; others select the program");
    command
        .add_option("--channel", o.channel,
                    "MIDI channel, 1 to 16 as musicians count: where --program's change goes, "
                    "and the part a bare parameter NAME means")
        ->check(CLI::Range(1, 16))
        ->capture_default_str();
    // The comma delimiter splits one --set into several settings; makePlan parses each one in
    // order.
    command
        .add_option("--set", o.settings,
                    "Set parameters (values 0 to 1) before rendering, by INDEX (from 0) or NAME "
                    "as kyt info shows them; several at once separated by commas, or --set again. "
                    "For a plug-in whose parameters repeat in parts (Tarsk: one part per MIDI "
                    "channel), PART:NAME names part 1 to N and a bare NAME the part of --channel")
        ->type_name("NAME=VALUE[,...]")
        ->allow_extra_args(false)
        ->delimiter(',');
    command
        .add_option("--outputs", o.outputs,
                    "mix: stereo mix-down of all outputs; all: every output")
        ->check(CLI::IsMember({"mix", "all"}))
        ->capture_default_str();
    // The gain option is kept in a variable so that --normalize can exclude it.
    CLI::Option* gain = command.add_option(
        "--gain", o.gainDb, "Scale the output by DB decibels (-60 to 60) before it is written");
    gain->type_name("DB");
    // A flag with an optional =DBFS, so that it never takes the next argument for its value.
    command
        .add_flag("--normalize{-1}", o.normalizeDbfs,
                  "Scale the whole render so that its peak is -1 dBFS, or DBFS with "
                  "--normalize=DBFS. The render is held in a temporary file until its peak is "
                  "known")
        ->excludes(gain);
    // The option help says quiet removes progress, the summary and warnings; it does not turn off
    // errors.
    command.add_flag("-q,--quiet", o.quiet,
                     "No progress, summary or warnings; errors are still reported");
}

// Checks the options in turn (rate, file type, sample format, tail, settings, gain, normalize) and
// throws at the first bad one. Nothing has been loaded at this point.
RenderPlan makePlan(const RenderOptions& options) {
    RenderPlan plan;
    // "48k" passes; "8k" parses to 8000 but is below kMinRate and is rejected.
    const auto rate = sampleRateNamed(options.rate);
    if (!rate || *rate < kMinRate || *rate > kMaxRate)
        throw UsageError("--rate " + options.rate +
                         ": expected a rate from 22050 to 192000 Hz, "
                         "such as 48000 or 44.1k");
    plan.sampleRate = *rate;
    plan.format.sampleRate = static_cast<int>(*rate);
    plan.format.type = fileTypeFor(options);
    // Explicit bits win; otherwise FLAC gets 24-bit and every other type keeps the plan's default.
    // FLAC with 32f given explicitly is refused just below.
    if (!options.bits.empty())
        plan.format.sample = *sampleFormatNamed(options.bits);
    else if (plan.format.type == FileType::Flac)
        plan.format.sample = SampleFormat::Pcm24;
    if (plan.format.type == FileType::Flac && plan.format.sample == SampleFormat::Float32)
        throw UsageError("FLAC holds 16- or 24-bit samples: give -b 16 or -b 24");

    // Any value other than "all" means mix; the option check allows only these two.
    plan.outputMode = options.outputs == "all" ? OutputMode::All : OutputMode::Mix;
    // "auto" leaves plan.tailSeconds as it is. Any other text must be a whole number of seconds
    // from 0 to kMaxTailSeconds: "2.5" gives 2.5, while "2s" fails the end check. The negated
    // comparison also rejects NaN.
    if (options.tail != "auto") {
        char* end = nullptr;
        const double seconds = std::strtod(options.tail.c_str(), &end);
        if (options.tail.empty() || *end != '\0' || !(seconds >= 0.0 && seconds <= kMaxTailSeconds))
            throw UsageError("--tail " + options.tail + ": expected auto or seconds from 0 to " +
                             std::to_string(static_cast<int>(kMaxTailSeconds)));
        plan.tailSeconds = seconds;
    }
    for (const std::string& setting : options.settings)
        plan.settings.push_back(parseSetting(setting));
    // Gain is applied only when given. The negated test also rejects NaN; for example, --gain -6
    // gives a factor of about 0.501.
    if (options.gainDb) {
        if (!(std::fabs(*options.gainDb) <= kMaxGainDb))
            throw UsageError("--gain " + decibelText(*options.gainDb) +
                             ": expected decibels from -60 to 60");
        plan.gain = fromDecibels(*options.gainDb);
    }
    // The bare flag yields its default text "-1", so the peak becomes about 0.891. Empty text,
    // trailing characters and values outside -60 to 0 are usage errors.
    if (options.normalizeDbfs) {
        const std::string& text = *options.normalizeDbfs;
        char* end = nullptr;
        const double dbfs = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !(dbfs >= kMinNormalizeDbfs && dbfs <= 0.0))
            throw UsageError("--normalize=" + text + ": expected a peak from -60 to 0 dBFS");
        plan.normalizePeak = fromDecibels(dbfs);
    }
    return plan;
}

} // namespace kyt
