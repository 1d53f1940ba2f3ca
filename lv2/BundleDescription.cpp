// The Turtle of an LV2 bundle, written from a plug-in's own answers.
#include "lv2/BundleDescription.h"

#include "lv2/PluginUris.h"
#include "lv2/PortLayout.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace KytLv2 {
namespace {

// Written at the head of each of the three documents, followed by a blank line.
constexpr const char* kPrefixes = R"(@prefix atom: <http://lv2plug.in/ns/ext/atom#> .
@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .
@prefix doap: <http://usefulinc.com/ns/doap#> .
@prefix foaf: <http://xmlns.com/foaf/0.1/> .
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix midi: <http://lv2plug.in/ns/ext/midi#> .
@prefix opts: <http://lv2plug.in/ns/ext/options#> .
@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .
@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .
@prefix urid: <http://lv2plug.in/ns/ext/urid#> .

)";

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// No escaping: the URI is written exactly as given.
std::string iri(const std::string& uri) {
    return "<" + uri + ">";
}

// A decimal literal that reads back as the same float.
std::string decimal(float value) {
    // std::to_chars in fixed form gives the shortest text that reads back as the same float. 0.5f
    // becomes "0.5". 1.0f becomes "1" and gets ".0" appended, so Turtle reads a decimal rather
    // than an integer.
    std::array<char, 64> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    std::string out(text.data(), result.ptr);
    if (out.find('.') == std::string::npos)
        out += ".0";
    return out;
}

// The stereo pair an output belongs to (0 for outputs 1 and 2), and its group's URI.
std::string groupUri(const BundleDescription& bundle, std::size_t output) {
    // For output 3, pair is 1, and the URI ends in ":outputs-3-4".
    const std::size_t pair = output / 2;
    return bundle.uri + ":outputs-" + std::to_string(2 * pair + 1) + "-" +
           std::to_string(2 * pair + 2);
}

bool pairedOutput(const BundleDescription& bundle, std::size_t output) {
    // Rounds down to the pair's first output: 3 gives 2. The pair counts only when both its
    // outputs exist and are stereo, so a last odd output has no partner and gives false.
    const std::size_t first = output - output % 2;
    return first + 1 < bundle.outputs.size() && bundle.outputs[first].stereo &&
           bundle.outputs[first + 1].stereo;
}

} // namespace

// Lower-cases letters and digits and turns each run of other characters into one underscore.
// Leading and trailing underscores are dropped. "Filter Cutoff (Hz)" gives "filter_cutoff_hz", and
// text with no letters or digits gives "parameter".
std::string symbolFor(const std::string& title) {
    std::string symbol;
    for (const char c : title) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u))
            symbol += static_cast<char>(std::tolower(u));
        else if (!symbol.empty() && symbol.back() != '_')
            symbol += '_';
    }
    while (!symbol.empty() && symbol.back() == '_')
        symbol.pop_back();
    return symbol.empty() ? "parameter" : symbol;
}

// Preset entries are numbered from 1, the same way as in presetsTurtle, so each URI here names a
// preset written there.
std::string manifestTurtle(const BundleDescription& bundle) {
    std::ostringstream out;
    out << kPrefixes;
    out << iri(bundle.uri) << "\n    a lv2:Plugin ;\n    lv2:binary " << iri(bundle.binary)
        << " ;\n    rdfs:seeAlso " << iri(bundle.pluginFile) << " .\n";
    if (!bundle.uiUri.empty())
        out << "\n"
            << iri(bundle.uiUri) << "\n    a ui:X11UI ;\n    lv2:binary " << iri(bundle.uiBinary)
            << " ;\n    rdfs:seeAlso " << iri(bundle.pluginFile) << " .\n";
    for (std::size_t p = 0; p < bundle.presets.size(); ++p)
        out << "\n"
            << iri(presetUri(bundle.uri, static_cast<int>(p + 1)))
            << "\n    a pset:Preset ;\n    lv2:appliesTo " << iri(bundle.uri)
            << " ;\n    rdfs:seeAlso " << iri(kPresetsFile) << " .\n";
    return out.str();
}

std::string pluginTurtle(const BundleDescription& bundle) {
    // Built from the output and parameter counts; every lv2:index below is taken from it, so the
    // indices match the plug-in's port layout.
    const PortLayout layout{static_cast<std::uint32_t>(bundle.outputs.size()),
                            static_cast<std::uint32_t>(bundle.parameters.size())};
    std::ostringstream out;
    out << kPrefixes;

    // Steps by pairs and writes a group node only for pairs whose outputs are both stereo; the
    // ports below refer to these groups.
    for (std::size_t o = 0; o < bundle.outputs.size(); o += 2) {
        if (!pairedOutput(bundle, o))
            continue;
        out << iri(groupUri(bundle, o)) << "\n    a pg:StereoGroup, pg:OutputGroup ;\n"
            << "    lv2:symbol "
            << quoted("outputs_" + std::to_string(o + 1) + "_" + std::to_string(o + 2))
            << " ;\n    rdfs:label "
            << quoted("Outputs " + std::to_string(o + 1) + " and " + std::to_string(o + 2))
            << " .\n\n";
    }

    // A doap:Project as well, which the maintainer's property requires of its subject.
    out << iri(bundle.uri) << "\n    a lv2:Plugin, "
        << (bundle.instrument ? "lv2:InstrumentPlugin, " : "") << "doap:Project ;\n"
        << "    doap:name " << quoted(bundle.name) << " ;\n"
        << "    doap:shortdesc " << quoted(bundle.summary) << " ;\n"
        << "    doap:maintainer [\n        foaf:name " << quoted(bundle.maintainer)
        << " ;\n    ] ;\n"
        << "    doap:license " << iri(bundle.license) << " ;\n"
        << "    lv2:minorVersion " << bundle.minorVersion << " ;\n"
        << "    lv2:microVersion " << bundle.microVersion << " ;\n"
        << "    lv2:requiredFeature urid:map ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable, opts:options ;\n"
        << "    opts:supportedOption bufsz:maxBlockLength ;\n"
        << "    lv2:extensionData state:interface ;\n";
    if (!bundle.uiUri.empty())
        out << "    ui:ui " << iri(bundle.uiUri) << " ;\n";
    // Only the first pair can be the main output, and only when it is a stereo pair.
    if (!bundle.outputs.empty() && pairedOutput(bundle, 0))
        out << "    pg:mainOutput " << iri(groupUri(bundle, 0)) << " ;\n";

    // The MIDI input is the first node of a single lv2:port list. Each output and parameter adds a
    // node after a comma, and the " ." written after the loops ends the plug-in's statement.
    out << "    lv2:port [\n"
        << "        a lv2:InputPort, atom:AtomPort ;\n"
        << "        atom:bufferType atom:Sequence ;\n"
        << "        atom:supports midi:MidiEvent ;\n"
        << "        lv2:designation lv2:control ;\n"
        << "        lv2:index " << PortLayout::kMidiInput << " ;\n"
        << "        lv2:symbol \"midi_in\" ;\n"
        << "        lv2:name \"MIDI In\" ;\n"
        << "    ]";
    for (std::size_t o = 0; o < bundle.outputs.size(); ++o) {
        out << ", [\n"
            << "        a lv2:OutputPort, lv2:AudioPort ;\n"
            << "        lv2:index " << layout.output(static_cast<std::uint32_t>(o)) << " ;\n"
            << "        lv2:symbol " << quoted("out_" + std::to_string(o + 1)) << " ;\n"
            << "        lv2:name " << quoted(bundle.outputs[o].label) << " ;\n";
        // In a stereo pair the even index is the left channel and the odd one is the right.
        if (pairedOutput(bundle, o))
            out << "        pg:group " << iri(groupUri(bundle, o)) << " ;\n"
                << "        lv2:designation " << (o % 2 == 0 ? "pg:left" : "pg:right") << " ;\n";
        out << "    ]";
    }
    // Every control port is declared with the range 0 to 1, whatever the parameter.
    for (std::size_t i = 0; i < bundle.parameters.size(); ++i) {
        const BundleDescription::Parameter& parameter = bundle.parameters[i];
        out << ", [\n"
            << "        a lv2:InputPort, lv2:ControlPort ;\n"
            << "        lv2:index " << layout.parameter(static_cast<std::uint32_t>(i)) << " ;\n"
            << "        lv2:symbol " << quoted(parameter.symbol) << " ;\n"
            << "        lv2:name " << quoted(parameter.name) << " ;\n"
            << "        lv2:default " << decimal(parameter.defaultValue) << " ;\n"
            << "        lv2:minimum 0.0 ;\n"
            << "        lv2:maximum 1.0 ;\n"
            << "    ]";
    }
    out << " .\n";
    // The editor reaches the instance's effect directly: a host without instance access shows
    // its generic controls instead. Its size is fixed at a given screen scale.
    if (!bundle.uiUri.empty())
        out << "\n"
            << iri(bundle.uiUri) << "\n    a ui:X11UI ;\n"
            << "    lv2:binary " << iri(bundle.uiBinary) << " ;\n"
            << "    lv2:requiredFeature ui:idleInterface, ui:parent,\n"
            << "        <http://lv2plug.in/ns/ext/instance-access> ;\n"
            << "    lv2:optionalFeature ui:resize, ui:noUserResize, ui:touch ;\n"
            << "    lv2:extensionData ui:idleInterface .\n";
    return out.str();
}

// With no presets, the document is the empty string. Each preset's values are indexed by parameter
// position, so each preset must hold a value for every parameter.
std::string presetsTurtle(const BundleDescription& bundle) {
    if (bundle.presets.empty())
        return "";
    std::ostringstream out;
    out << kPrefixes;
    for (std::size_t p = 0; p < bundle.presets.size(); ++p) {
        const BundleDescription::Preset& preset = bundle.presets[p];
        out << iri(presetUri(bundle.uri, static_cast<int>(p + 1))) << "\n    a pset:Preset ;\n"
            << "    lv2:appliesTo " << iri(bundle.uri) << " ;\n"
            << "    rdfs:label " << quoted(preset.label) << " ;\n"
            << "    lv2:port ";
        for (std::size_t i = 0; i < bundle.parameters.size(); ++i)
            out << (i == 0 ? "" : ", ") << "[\n        lv2:symbol "
                << quoted(bundle.parameters[i].symbol) << " ;\n        pset:value "
                << decimal(preset.values[i]) << " ;\n    ]";
        out << " .\n\n";
    }
    return out.str();
}

} // namespace KytLv2
