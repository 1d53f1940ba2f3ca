// `kyt info PLUGIN [--json]`: what a plug-in says about itself, for people or for scripts.
#include "protocol/host/PluginInfo.h"
#include "tools/kyt/CommandSet.h"
#include "tools/kyt/OutputFile.h"
#include "tools/kyt/PluginInfoJson.h"

#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

namespace kyt {
namespace {

// CLI writes the parsed command line into these fields.
struct InfoOptions {
    std::string plugin;
    bool json = false;
};

// A capability answer: positive is yes, negative is no, zero is no opinion.
const char* answerText(std::int32_t answer) {
    return answer > 0 ? "yes" : answer < 0 ? "no" : "no opinion";
}

// Only the two flags tested here are named, separated by a comma. Other bits are ignored, and the
// text is empty when neither is set.
std::string pinFlagsText(std::int32_t flags) {
    std::string text;
    if (flags & kPinIsActive)
        text += "active";
    if (flags & kPinIsStereo)
        text += text.empty() ? "stereo" : ", stereo";
    return text;
}

// Puts ", " between parts. No parts give an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// A list with no pins prints nothing, not even its heading. std::right is restored after the
// left-aligned label so the following numbers stay right-aligned.
void printPins(std::ostream& out, const char* heading, const std::vector<PluginInfo::Pin>& pins) {
    if (pins.empty())
        return;
    out << heading << ":\n";
    for (const PluginInfo::Pin& pin : pins)
        out << "  " << std::setw(3) << pin.index << "  " << std::left << std::setw(24) << pin.label
            << std::right << pinFlagsText(pin.flags) << "\n";
}

// Only requests below kCountedRequests with a non-zero count are listed, then all other requests
// as one total. "none" appears only when both are zero. Parameter changes and edit gestures follow
// either way.
void printActivity(std::ostream& out, const HostActivity& activity) {
    out << "Host callback activity:\n";
    bool any = false;
    for (std::int32_t request = 0; request < HostActivity::kCountedRequests; ++request) {
        if (activity.count(request) == 0)
            continue;
        any = true;
        // Name and number are built into one string so setw pads the whole "name (n)" to 28
        // columns.
        out << "  " << std::left << std::setw(28)
            << (callbackRequestName(request) + " (" + std::to_string(request) + ")") << std::right
            << activity.count(request) << "\n";
    }
    if (activity.otherRequests() > 0) {
        any = true;
        out << "  " << std::left << std::setw(28) << "other requests" << std::right
            << activity.otherRequests() << "\n";
    }
    if (!any)
        out << "  none\n";
    for (const auto& change : activity.parameterChanges())
        out << "  parameter " << change.index << " changed to " << change.value << "\n";
    for (const auto& gesture : activity.editGestures())
        out << "  edit " << (gesture.begins ? "begins" : "ends") << " on parameter "
            << gesture.index << "\n";
}

void printText(std::ostream& out, const PluginInfo& info) {
    const EffectRecord& r = info.record;
    // uniqueIdText may give nothing, and then only the hex value is shown.
    const std::string id = uniqueIdText(r.uniqueId);
    out << "Plug-in:        " << info.path << "\n"
        << "Effect name:    " << info.effectName << "\n"
        << "Maker:          " << info.makerName << "\n"
        << "Product:        " << info.productName << "\n"
        << "Maker version:  " << versionText(info.makerVersion) << " (" << hex(info.makerVersion)
        << ")\n"
        << "Unique id:      " << (id.empty() ? "" : id + " ") << hex(r.uniqueId) << "\n"
        << "Category:       " << categoryText(info.category) << "\n"
        << "Interface:      " << info.interfaceVersion << "\n"
        << "Effect version: " << r.effectVersion << "\n"
        << "Flags:          " << hex(r.flags) << " (" << joined(flagNames(r.flags)) << ")\n"
        << "Audio:          " << r.inputCount << " inputs, " << r.outputCount << " outputs\n"
        << "Latency:        " << r.latencyFrames << " frames\n"
        << "Capabilities:\n";
    for (const PluginInfo::Capability& c : info.capabilities)
        out << "  " << std::left << std::setw(24) << c.text << std::right << answerText(c.answer)
            << "\n";
    printPins(out, "Inputs", info.inputs);
    printPins(out, "Outputs", info.outputs);
    out << "Programs (" << info.programs.size() << ", current " << info.currentProgram << "):\n";
    for (std::size_t i = 0; i < info.programs.size(); ++i)
        out << "  " << std::setw(3) << i << "  " << info.programs[i].name << "\n";
    if (!info.midiPrograms.empty()) {
        out << "MIDI programs (" << info.midiPrograms.size()
            << ", one bank for every MIDI channel, chosen by program change):\n";
        for (std::size_t i = 0; i < info.midiPrograms.size(); ++i)
            out << "  " << std::setw(3) << i << "  " << info.midiPrograms[i] << "\n";
    }
    out << "Parameters (" << info.parameters.size() << "):\n";
    for (std::size_t i = 0; i < info.parameters.size(); ++i) {
        const PluginInfo::Parameter& p = info.parameters[i];
        // A separate stream keeps std::fixed and the precision of 4 from sticking to out for the
        // lines after it.
        std::ostringstream value;
        value << std::fixed << std::setprecision(4) << p.value;
        out << "  " << std::setw(4) << i << "  " << std::left << std::setw(24) << p.title
            << std::right << std::setw(8) << value.str() << "  " << p.valueText
            << (p.unit.empty() ? "" : " " + p.unit) << "\n";
    }
    printActivity(out, info.activity);
}

// The plug-in is loaded, opened and inspected inside the block while StandardOutputAside is held.
// The host and the aside both end before anything goes to std::cout, so the report is printed only
// after the plug-in is gone. inspected is an optional because its value is made inside the block
// but used after it.
void runInfo(const InfoOptions& options) {
    std::optional<PluginInfo> inspected;
    {
        const StandardOutputAside aside;
        PluginHost host(options.plugin, HostSettings{});
        host.open();
        inspected = inspectPlugin(host);
    }
    const PluginInfo& info = *inspected;
    if (options.json)
        printJson(std::cout, info);
    else
        printText(std::cout, info);
}

} // namespace

// The options live in a shared_ptr because CLI binds to their fields and the action runs after
// parsing. This happens after this function has returned, so the lambda's copy keeps them alive.
void addInfoCommand(CLI::App& app, CommandSet& commands) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = app.add_subcommand("info", "Show what a plug-in says about itself");
    command->add_option("PLUGIN", options->plugin, "The plug-in (.so)")->required();
    command->add_flag("--json", options->json, "Print JSON instead of text");
    // -q is bound to no variable, so it is accepted and has no effect.
    command->add_flag("-q,--quiet")
        ->description("Accepted as by every command; info prints no warnings");
    commands.add(command, [options] { runInfo(*options); });
}

} // namespace kyt
