// --set: parameter values given by index or by title. Plug-ins whose parameters repeat title
// for title in parts (Tarsk: one part of 37 per MIDI channel) take PART:NAME, and a bare NAME
// means the part of the channel the render plays on.
#pragma once

#include "protocol/host/PluginHost.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kyt {

// One --set as written: INDEX=VALUE, NAME=VALUE or PART:NAME=VALUE.
struct SettingRequest {
    std::string text; // for messages
    std::optional<std::int32_t> index;
    std::optional<int> part; // 1..
    std::string name;
    float value = 0.0f; // 0..1
};

struct ParameterSetting {
    std::int32_t index;
    float value;
};

// Checks the form and the value. Throws UsageError naming what is wrong.
[[nodiscard]] SettingRequest parseSetting(const std::string& text);

// Finds each setting's parameter among the plug-in's titles (case and surrounding spaces do not
// matter). channel: 1..16, the part a bare NAME means. Throws UsageError naming the setting.
[[nodiscard]] std::vector<ParameterSetting>
resolveSettings(PluginHost& host, const std::vector<SettingRequest>& requests, int channel);

} // namespace kyt
