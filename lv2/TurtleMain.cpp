// lv2-turtle: writes an LV2 bundle's Turtle from the instrument's parameter table and the built Kyt
// module itself, loaded through its entry as kyt loads it, so names, ports, defaults and presets
// can never drift from the code.
//
//   lv2-turtle MODULE NAME BINARY_FILE UI_BINARY_FILE BUNDLE_DIR MINOR MICRO
//
// NAME is the bundle's ("tarsk"), which chooses the plug-in's and its UI's URIs; the
// description goes into NAME.ttl beside the manifest.
#include "lv2/BundleDescription.h"
#include "lv2/InstrumentParameters.h"
#include "lv2/PluginUris.h"
#include "protocol/host/KytError.h"
#include "protocol/host/PluginHost.h"
#include "protocol/host/PluginInfo.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using KytLv2::BundleDescription;

constexpr const char* kMaintainer = "Halvern Media Technologies";
// No licence has been granted for the instruments, so hosts are told they are proprietary.
constexpr const char* kLicense = "urn:halvern:license:proprietary";

// Names and symbols of the ports, from the instrument's parameter table; defaults from the
// module's current values, which its factory programs set. Parameters that repeat part by part
// (Tarsk: 37 per MIDI channel) are told apart by their part number, as kyt's --set does.
std::vector<BundleDescription::Parameter>
describeParameters(const std::vector<KytLv2::InstrumentParameter>& table,
                   const std::vector<kyt::PluginInfo::Parameter>& parameters) {
    if (table.size() != parameters.size())
        throw kyt::KytError("the module has " + std::to_string(parameters.size()) +
                            " parameters, its table " + std::to_string(table.size()));
    std::vector<BundleDescription::Parameter> described;
    std::set<std::string> symbols;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const KytLv2::InstrumentParameter& row = table[i];
        std::string name = row.title.empty() ? "Parameter " + std::to_string(i + 1) : row.title;
        std::string symbol = KytLv2::symbolFor(row.title);
        if (row.part != 0) {
            const std::string part = std::to_string(row.part);
            name = "Part " + part + " " + name;
            symbol = "p" + part + "_" + symbol;
        }
        if (std::isdigit(static_cast<unsigned char>(symbol.front())))
            symbol.insert(0, "_"); // symbols are C identifiers
        if (!symbols.insert(symbol).second) {
            symbol += "_" + std::to_string(i);
            if (!symbols.insert(symbol).second)
                throw kyt::KytError("parameter " + std::to_string(i) + ": symbol " + symbol +
                                    " is taken twice");
        }
        described.push_back({name, symbol, parameters[i].value});
    }
    return described;
}

// One preset per host program: its name and the values it selects. Leaves the first program
// selected, as a fresh instance has it.
std::vector<BundleDescription::Preset> describePresets(kyt::PluginHost& host,
                                                       const kyt::PluginInfo& info) {
    std::vector<BundleDescription::Preset> presets;
    if (info.record.programCount < 2)
        return presets;
    for (std::int32_t p = 0; p < info.record.programCount; ++p) {
        host.dispatch(reqSelectProgram, 0, p);
        BundleDescription::Preset preset{host.text(reqProgramName), {}};
        for (std::int32_t i = 0; i < info.record.parameterCount; ++i)
            preset.values.push_back(host.readParameter(i));
        presets.push_back(std::move(preset));
    }
    host.dispatch(reqSelectProgram, 0, info.currentProgram);
    return presets;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        throw kyt::KytError(path.string() + ": cannot write");
}

int versionNumber(const char* text) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < 0 || number > 0x7FFFFFFF)
        throw kyt::KytError(std::string("not a version number: ") + text);
    return static_cast<int>(number);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: lv2-turtle MODULE NAME BINARY_FILE UI_BINARY_FILE BUNDLE_DIR "
                             "MINOR MICRO\n");
        return 2;
    }
    try {
        kyt::PluginHost host(argv[1], {});
        host.open();
        const kyt::PluginInfo info = kyt::inspectPlugin(host);

        const std::string name = argv[2];
        const char* uri = KytLv2::pluginUri(name);
        const char* uiUri = KytLv2::uiUri(name);
        if (uri == nullptr || uiUri == nullptr)
            throw kyt::KytError("no plug-in URI for a bundle named " + name);
        BundleDescription bundle;
        bundle.uri = uri;
        bundle.pluginFile = name + ".ttl";
        bundle.binary = argv[3];
        bundle.uiUri = uiUri;
        bundle.uiBinary = argv[4];
        bundle.minorVersion = versionNumber(argv[6]);
        bundle.microVersion = versionNumber(argv[7]);
        bundle.name = info.effectName;
        bundle.summary = info.productName;
        bundle.maintainer = kMaintainer;
        bundle.license = kLicense;
        bundle.instrument = (info.record.flags & kFlagInstrument) != 0;
        for (std::int32_t o = 0; o < info.record.outputCount; ++o) {
            BundleDescription::Output output{"Output " + std::to_string(o + 1), false};
            for (const kyt::PluginInfo::Pin& pin : info.outputs)
                if (pin.index == o)
                    output = {pin.label, (pin.flags & kPinIsStereo) != 0};
            bundle.outputs.push_back(output);
        }
        bundle.parameters = describeParameters(KytLv2::instrumentParameters(name), info.parameters);
        bundle.presets = describePresets(host, info);

        const std::filesystem::path dir = argv[5];
        std::filesystem::create_directories(dir);
        writeFile(dir / "manifest.ttl", KytLv2::manifestTurtle(bundle));
        writeFile(dir / bundle.pluginFile, KytLv2::pluginTurtle(bundle));
        if (!bundle.presets.empty())
            writeFile(dir / KytLv2::kPresetsFile, KytLv2::presetsTurtle(bundle));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lv2-turtle: %s\n", e.what());
        return 1;
    }
}
