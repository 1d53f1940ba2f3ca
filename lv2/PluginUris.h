// The URIs that name our LV2 plug-ins, presets and state properties, all under one vendor
// namespace. A URN: the makers own no web namespace we could name. Published in sessions and
// preset files, so none of them may ever change.
#pragma once

#include <string>

namespace KytLv2 {

inline constexpr const char* kTarskUri = "urn:halvern:lv2:tarsk";
inline constexpr const char* kOstrelUri = "urn:halvern:lv2:ostrel";

// Their editors as X11 UIs.
inline constexpr const char* kTarskUiUri = "urn:halvern:lv2:tarsk:ui";
inline constexpr const char* kOstrelUiUri = "urn:halvern:lv2:ostrel:ui";

// The URI of the plug-in a bundle is named after ("tarsk", "ostrel"), or null.
inline const char* pluginUri(const std::string& bundleName) {
    if (bundleName == "tarsk")
        return kTarskUri;
    if (bundleName == "ostrel")
        return kOstrelUri;
    return nullptr;
}

// The URI of the UI of the plug-in a bundle is named after, or null.
inline const char* uiUri(const std::string& bundleName) {
    if (bundleName == "tarsk")
        return kTarskUiUri;
    if (bundleName == "ostrel")
        return kOstrelUiUri;
    return nullptr;
}

// The state property holding a plug-in's Kyt state block (request 23, the whole bank).
inline constexpr const char* kStateBlockKey = "urn:halvern:lv2:state:block";
// The state property of a plug-in without state blocks: its program and parameter values.
inline constexpr const char* kProgramStateKey = "urn:halvern:lv2:state:program";

// Factory program number 1.. of a plug-in as an LV2 preset.
inline std::string presetUri(const std::string& pluginUri, int number) {
    return pluginUri + ":preset:" + std::to_string(number);
}

} // namespace KytLv2
