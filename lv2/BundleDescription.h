// What an LV2 bundle says about one plug-in, and the Turtle files that say it: the manifest, the
// plug-in description (ports numbered by PortLayout, and its X11 UI) and, for a plug-in with a bank
// of host programs, one preset per program.
#pragma once

#include <string>
#include <vector>

namespace KytLv2 {

struct BundleDescription {
    struct Output {
        std::string label;
        bool stereo; // the first or second of a stereo pair
    };
    struct Parameter {
        std::string name;   // as hosts show it
        std::string symbol; // unique, a C identifier
        float defaultValue; // 0..1
    };
    struct Preset {
        std::string label;
        std::vector<float> values; // one per parameter
    };

    std::string uri;
    std::string name;    // doap:name
    std::string summary; // doap:shortdesc
    std::string maintainer;
    std::string license; // doap:license, a URI
    int minorVersion = 0;
    int microVersion = 0;
    bool instrument = true;
    std::string binary;     // the DSP binary's file name in the bundle
    std::string uiUri;      // empty for a plug-in without a UI
    std::string uiBinary;   // the UI binary's file name in the bundle
    std::string pluginFile; // the description's file name in the bundle
    std::vector<Output> outputs;
    std::vector<Parameter> parameters;
    std::vector<Preset> presets;
};

inline constexpr const char* kPresetsFile = "presets.ttl";

[[nodiscard]] std::string manifestTurtle(const BundleDescription& bundle);
[[nodiscard]] std::string pluginTurtle(const BundleDescription& bundle);
// Empty when the plug-in has no presets.
[[nodiscard]] std::string presetsTurtle(const BundleDescription& bundle);

// A port symbol made of a title: lower-case letters, digits and underscores ("2or4pole"; the
// caller keeps a leading digit off the front); "parameter" for a title with none of them.
[[nodiscard]] std::string symbolFor(const std::string& title);

} // namespace KytLv2
