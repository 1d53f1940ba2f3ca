// The options `kyt render` and `kyt note` share, checked and turned into what a render needs
// before anything is loaded.
#pragma once

#include "tools/kyt/AudioSink.h"
#include "tools/kyt/OutputMix.h"
#include "tools/kyt/ParameterSettings.h"

#include <CLI/App.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kyt {

struct RenderOptions {
    std::string plugin;
    std::string output;
    std::string rate = "48000";
    std::string bits; // empty: by file type
    std::string type; // empty: from the output's name
    std::uint32_t blockSize = 512;
    std::string tail = "auto";
    std::string state;
    std::string program;               // empty: leave the plug-in's own; a number or a name
    int channel = 1;                   // 1..16, as musicians count
    std::vector<std::string> settings; // INDEX=VALUE, NAME=VALUE or PART:NAME=VALUE
    std::string outputs = "mix";
    std::optional<double> gainDb;
    std::optional<std::string> normalizeDbfs;
    bool quiet = false;
};

struct RenderPlan {
    std::uint32_t sampleRate = 48000;
    AudioFormat format; // channels still to be set from the plug-in
    OutputMode outputMode = OutputMode::Mix;
    std::optional<double> tailSeconds; // empty: auto
    std::vector<SettingRequest> settings;
    float gain = 1.0f;                  // applied to every sample before it is written
    std::optional<float> normalizePeak; // the peak the whole render is scaled to
};

constexpr double kMaxTailSeconds = 600.0;

// Registers the shared options on a command.
void addRenderOptions(CLI::App& command, RenderOptions& options);

// Throws UsageError naming the option at fault.
[[nodiscard]] RenderPlan makePlan(const RenderOptions& options);

// "48000", "44.1k", "96k": Hz. Nothing unless a whole number of Hz.
[[nodiscard]] std::optional<std::uint32_t> sampleRateNamed(const std::string& text);

} // namespace kyt
