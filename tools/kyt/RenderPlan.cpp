// The options of `kyt render`, checked and turned into what a render needs before anything
// is loaded.
#include "RenderPlan.h"

#include "KytError.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kyt {
namespace {

ParameterSetting parseSetting(const std::string& text) {
    const KytError error("--set " + text + ": expected INDEX=VALUE with VALUE from 0 to 1");
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size())
        throw error;
    try {
        std::size_t used = 0;
        const long index = std::stol(text.substr(0, equals), &used);
        if (used != equals || index < 0 || index > INT32_MAX)
            throw error;
        const std::string valueText = text.substr(equals + 1);
        const float value = std::stof(valueText, &used);
        if (used != valueText.size() || !(value >= 0.0f && value <= 1.0f))
            throw error;
        return {static_cast<std::int32_t>(index), value};
    } catch (const std::logic_error&) {
        throw error;
    }
}

FileType fileTypeFor(const RenderOptions& options) {
    if (!options.type.empty())
        return *fileTypeNamed(options.type);
    if (options.output == "-" || std::filesystem::path(options.output).extension().empty())
        return FileType::Wav;
    const auto type = fileTypeOfPath(options.output);
    if (!type)
        throw KytError("cannot tell the file type of " + options.output +
                       " from its extension; give -t wav, flac or raw");
    return *type;
}

} // namespace

RenderPlan makePlan(const RenderOptions& options) {
    RenderPlan plan;
    plan.format.sampleRate = static_cast<int>(options.sampleRate);
    plan.format.type = fileTypeFor(options);
    if (!options.bits.empty())
        plan.format.sample = *sampleFormatNamed(options.bits);
    else if (plan.format.type == FileType::Flac)
        plan.format.sample = SampleFormat::Pcm24;
    if (plan.format.type == FileType::Flac && plan.format.sample == SampleFormat::Float32)
        throw KytError("FLAC holds 16- or 24-bit samples: give -b 16 or -b 24");

    plan.outputMode = options.outputs == "all" ? OutputMode::All : OutputMode::Mix;
    if (options.tail != "auto") {
        char* end = nullptr;
        const double seconds = std::strtod(options.tail.c_str(), &end);
        if (options.tail.empty() || *end != '\0' || !(seconds >= 0.0 && seconds <= kMaxTailSeconds))
            throw KytError("--tail " + options.tail + ": expected auto or seconds from 0 to " +
                           std::to_string(static_cast<int>(kMaxTailSeconds)));
        plan.tailSeconds = seconds;
    }
    for (const std::string& setting : options.settings)
        plan.settings.push_back(parseSetting(setting));
    return plan;
}

} // namespace kyt
