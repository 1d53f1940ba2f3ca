// The options of `kyt render`, checked and turned into what a render needs before anything
// is loaded.
#pragma once

#include "AudioSink.h"
#include "OutputMix.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kyt {

struct RenderOptions {
    std::string plugin;
    std::string song;
    std::string output;
    std::uint32_t sampleRate = 48000;
    std::string bits; // empty: by file type
    std::string type; // empty: from the output's name
    std::uint32_t blockSize = 512;
    std::string tail = "auto";
    std::string state;
    int program = -1;                  // -1: leave the plug-in's own
    std::vector<std::string> settings; // INDEX=VALUE
    std::string outputs = "mix";
    bool quiet = false;
};

struct ParameterSetting {
    std::int32_t index;
    float value;
};

struct RenderPlan {
    AudioFormat format; // channels still to be set from the plug-in
    OutputMode outputMode = OutputMode::Mix;
    std::optional<double> tailSeconds; // empty: auto
    std::vector<ParameterSetting> settings;
};

constexpr double kMaxTailSeconds = 600.0;

// Throws KytError naming the option at fault.
[[nodiscard]] RenderPlan makePlan(const RenderOptions& options);

} // namespace kyt
