// Tarsk's page: the 37 program parameters and their controllers, the output pairs, the factory
// programs by family and the MIDI chart.
#include "protocol/host/KytError.h"
#include "protocol/host/PluginInfo.h"
#include "synth/engine/ProgramParameters.h"
#include "synth/engine/ProgramRecord.h"
#include "tools/docs/MarkdownTable.h"
#include "tools/docs/Pages.h"
#include "voicer/MidiController.h"

#include <array>
#include <map>

namespace KytDocs {

namespace {

using Halvern::kProgramParameterCount;
using Halvern::kProgramParameters;

// Eight families of 16 make the 128 programs that programs() requires, matching program changes 0
// to 127.
constexpr std::size_t kFamilySize = 16;
// The factory bank's families, sixteen programs each, in bank order.
constexpr std::array<const char*, 8> kFamilies = {"Basses",
                                                  "Leads",
                                                  "Pads",
                                                  "Strings and brass",
                                                  "Keys and plucks",
                                                  "Bells and effects",
                                                  "Percussion and drums",
                                                  "Sequences"};

std::string name(std::int32_t id) {
    return std::string(Halvern::parameterName(id));
}

bool isSwitch(std::int32_t id) {
    // A parameter counts as a switch when its number of positions equals kSwitchPositions; all
    // others are continuous 0 to 1 settings.
    return kProgramParameters[id].positions == Halvern::kSwitchPositions;
}

// Returns the init program's value: a switch shows "on" when its default selects a nonzero
// position, and any other parameter shows two decimals.
std::string freshValue(std::int32_t id) {
    const float value = Halvern::defaultValue(id);
    if (isSwitch(id))
        return Halvern::selectedPosition(id, value) != 0 ? "on" : "off";
    return settingText(value);
}

std::string controllerText(std::int32_t controller) {
    return controller == Halvern::kNoController ? "-" : std::to_string(controller);
}

std::string parameters(const kyt::PluginInfo& info) {
    // The host lists 16 channels of kProgramParameterCount parameters each. Only the first
    // channel's entries, indices 0 up to the count, are read below.
    if (info.parameters.size() != 16 * static_cast<std::size_t>(kProgramParameterCount))
        throw kyt::KytError("Tarsk reports " + std::to_string(info.parameters.size()) +
                            " parameters, not 16 channels of " +
                            std::to_string(kProgramParameterCount));
    std::vector<Row> rows;
    for (std::int32_t id = 0; id < kProgramParameterCount; ++id) {
        // A blank title from the host marks the parameter as unnamed in hosts; the shown name
        // always comes from the engine table.
        const std::string hostTitle = trimmed(info.parameters[id].title);
        rows.push_back({std::to_string(id),
                        name(id) + (hostTitle.empty() ? " (unnamed in hosts)" : ""),
                        isSwitch(id) ? "off / on" : "0.00 to 1.00", freshValue(id),
                        settingText(info.parameters[id].value),
                        controllerText(kProgramParameters[id].controller)});
    }
    return markdownTable({"No.", "Name", "Range", "Init program", "New instance, channel 1", "CC"},
                         rows);
}

std::string outputs(const kyt::PluginInfo& info) {
    // Keys the labels by pin index; pins the host leaves out fall back to "Output n", counted from
    // 1.
    std::map<std::int32_t, std::string> labels;
    for (const kyt::PluginInfo::Pin& pin : info.outputs)
        labels[pin.index] = pin.label;
    std::vector<Row> rows;
    // Steps through outputs in pairs and stops before a lone last output. With outputCount 5,
    // pairs (0,1) and (2,3) get rows and output 4 gets none.
    for (std::int32_t o = 0; o + 1 < info.record.outputCount; o += 2) {
        const auto label = [&](std::int32_t i) {
            // operator[] runs only after count() has found the key, so it never adds an empty
            // label.
            return labels.count(i) != 0 ? labels[i] : "Output " + std::to_string(i + 1);
        };
        rows.push_back(
            {std::to_string(o / 2 + 1), label(o) + " (left), " + label(o + 1) + " (right)"});
    }
    return markdownTable({"Output pair", "Outputs the host shows"}, rows);
}

std::string programs(const kyt::PluginInfo& info) {
    // Requires exactly 128 names, so the family slices below never run past midiPrograms.
    if (info.midiPrograms.size() != kFamilies.size() * kFamilySize)
        throw kyt::KytError("Tarsk reports " + std::to_string(info.midiPrograms.size()) +
                            " MIDI programs, not " +
                            std::to_string(kFamilies.size() * kFamilySize));
    std::string out;
    for (std::size_t f = 0; f < kFamilies.size(); ++f) {
        // For f=2 this writes "**Pads** (33 to 48)", a blank line, then that family's table.
        out += "\n**" + std::string(kFamilies[f]) + "** (" + std::to_string(f * kFamilySize + 1) +
               " to " + std::to_string((f + 1) * kFamilySize) + ")\n\n";
        std::vector<Row> rows;
        for (std::size_t p = f * kFamilySize; p < (f + 1) * kFamilySize; ++p)
            rows.push_back({std::to_string(p + 1), std::to_string(p), info.midiPrograms[p]});
        out += markdownTable({"No.", "Program change", "Name"}, rows);
    }
    // Drops the newline that opens the first heading, so the block starts at "**Basses**".
    return out.substr(1);
}

std::string chart() {
    std::vector<ChartRow> rows = {
        {"Basic channel", "1 to 16", "every channel is a part with its own program"},
        {"Mode", "poly", "a program's MonoPoly switch makes its channel play one note at a time"},
        {"Note number", "0 to 127", ""},
        {"Velocity, note on", "o", "loudness (VcaVelo) and brightness (VcfVelo)"},
        {"Velocity, note off", "x", ""},
        {"Aftertouch, key and channel", "x", ""},
        {"Pitch bend", "o", "range set per program by BendRnge"},
        {"CC " + std::to_string(MidiController::kModulation) + " modulation", "o",
         "fades oscillator 3 and noise (ModMix) into pitch (OscMod) and cutoff (VcfMod)"},
        {"CC " + std::to_string(MidiController::kVolume) + " volume", "o", "channel volume"},
        {"CC " + std::to_string(MidiController::kPan) + " pan", "o", "channel pan"},
        {"CC " + std::to_string(MidiController::kSustain) + " sustain", "o",
         "holds released notes, on from 64"},
    };
    // The std::map sorts the rows by controller; if two parameters share a controller, the higher
    // id wins.
    std::map<std::int32_t, std::int32_t> mapped;
    for (std::int32_t id = 0; id < kProgramParameterCount; ++id)
        if (kProgramParameters[id].controller != Halvern::kNoController)
            mapped[kProgramParameters[id].controller] = id;
    for (const auto& [controller, id] : mapped)
        rows.push_back(
            {"CC " + std::to_string(controller), "o",
             "sets " + name(id) + " of the channel's program" +
                 (isSwitch(id) ? " (on from " + std::to_string(MidiController::kSwitchOnValue) + ")"
                               : " (0 to 127 over the whole range)")});
    rows.push_back(
        {"CC " + std::to_string(MidiController::kResetAll) + " reset controllers", "x", ""});
    rows.push_back({"CC " + std::to_string(MidiController::kAllNotesOff) + " all notes off", "o",
                    "releases the notes of every channel"});
    rows.push_back(
        {"Program change", "0 to 127", "the channel plays that factory program; its notes stop"});
    rows.push_back({"System exclusive, common, real time", "x", ""});
    return midiChart(rows);
}

} // namespace

PageContent tarskPage(kyt::PluginHost& host) {
    // parameters() and programs() throw KytError when the host's counts differ from the engine's,
    // so no page comes back from a mismatched module.
    const kyt::PluginInfo info = kyt::inspectPlugin(host);
    PageContent page;
    page.blocks["tarsk-parameters"] = parameters(info);
    page.blocks["tarsk-outputs"] = outputs(info);
    page.blocks["tarsk-programs"] = programs(info);
    page.blocks["tarsk-midi-chart"] = chart();
    for (std::int32_t id = 0; id < kProgramParameterCount; ++id)
        page.parameterNames.push_back(name(id));
    return page;
}

} // namespace KytDocs
