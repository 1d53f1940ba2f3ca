// Everything a host can ask a plug-in about itself without playing it, gathered in one pass.
#pragma once

#include "protocol/host/HostActivity.h"
#include "protocol/host/PluginHost.h"
#include "protocol/host/PluginPrograms.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kyt {

struct PluginInfo {
    struct Capability {
        std::string text;
        std::int32_t answer; // 1 yes, -1 no, 0 no opinion
    };
    struct Parameter {
        std::string title;
        std::string unit;
        std::string valueText;
        float value;
    };
    struct Pin {
        std::int32_t index;
        std::string label;
        std::int32_t flags;
    };

    std::string path;
    std::string effectName;
    std::string makerName;
    std::string productName;
    std::int32_t makerVersion = 0;
    std::int32_t interfaceVersion = 0;
    std::int32_t category = 0;
    EffectRecord record{};
    std::int32_t currentProgram = 0;
    std::vector<Capability> capabilities;
    std::vector<HostProgram> programs;
    std::vector<std::string> midiPrograms; // the bank MIDI channels choose from, if any
    std::vector<Parameter> parameters;
    std::vector<Pin> inputs;  // only those the plug-in describes
    std::vector<Pin> outputs; // likewise
    HostActivity activity;
};

// The capability texts asked with request 51.
[[nodiscard]] const std::vector<std::string>& askedCapabilities();

// Asks an opened plug-in everything; leaves its current program as it was.
[[nodiscard]] PluginInfo inspectPlugin(PluginHost& host);

// The length of the run of titles that repeats through all of them: the size of one part (all
// of them when nothing repeats).
[[nodiscard]] std::size_t partSize(const std::vector<std::string>& titles);

// Texts for the record's numbers.
[[nodiscard]] std::vector<std::string> flagNames(std::int32_t flags);
[[nodiscard]] std::string uniqueIdText(std::int32_t id);    // "'Pell'", or "" when not printable
[[nodiscard]] std::string hex(std::int32_t value);          // "0x50656C6C"
[[nodiscard]] std::string versionText(std::int32_t packed); // "1.1.1.51": one number per byte
[[nodiscard]] std::string categoryText(std::int32_t category);
[[nodiscard]] std::string callbackRequestName(std::int32_t request);

} // namespace kyt
