// Ostrel's page: the six parameters as the host shows them, their controllers, the sixteen
// factory programs with their settings and the MIDI chart.
#include "bass/engine/BassParameters.h"
#include "protocol/host/KytError.h"
#include "protocol/host/PluginInfo.h"
#include "tools/docs/MarkdownTable.h"
#include "tools/docs/Pages.h"
#include "voicer/MidiController.h"

#include <map>

namespace KytDocs {

namespace {

std::string controllerOf(std::int32_t parameter) {
    // Indexes the engine's table by the host's parameter number; ostrelPage has already checked
    // the host's count against BassParameterNumber::kCount.
    const std::int32_t controller = kBassParameters[static_cast<std::size_t>(parameter)].controller;
    return controller == kNoBassController ? "-" : std::to_string(controller);
}

// The value text the instrument shows for a setting, the program left as it was.
std::string textAt(kyt::PluginHost& host, std::int32_t parameter, float value) {
    // Reads the value first and writes it back afterwards, so each probe leaves the current
    // program as it found it for later probes and the programs table.
    const float kept = host.readParameter(parameter);
    host.writeParameter(parameter, value);
    // Asks for the text while the probe value is set, so it is what the instrument shows at that
    // value.
    std::string text = trimmed(host.text(reqParameterValueText, parameter));
    host.writeParameter(parameter, kept);
    return text;
}

std::string withUnit(const std::string& text, const std::string& unit) {
    return unit.empty() ? text : text + " " + unit;
}

std::string parameters(kyt::PluginHost& host, const kyt::PluginInfo& info) {
    std::vector<Row> rows;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(info.parameters.size()); ++i) {
        const kyt::PluginInfo::Parameter& p = info.parameters[i];
        const std::string unit = trimmed(p.unit);
        rows.push_back(
            {std::to_string(i), trimmed(p.title),
             withUnit(textAt(host, i, 0.0f), unit) + " to " + withUnit(textAt(host, i, 1.0f), unit),
             withUnit(trimmed(p.valueText), unit), controllerOf(i)});
    }
    return markdownTable({"No.", "Name", "Shown from 0 to 1", "New instance", "CC"}, rows);
}

std::string programs(kyt::PluginHost& host, const kyt::PluginInfo& info) {
    Row header = {"No.", "Name"};
    for (const kyt::PluginInfo::Parameter& p : info.parameters)
        header.push_back(trimmed(p.title));
    std::vector<Row> rows;
    for (std::int32_t p = 0; p < info.record.programCount; ++p) {
        // Selecting a program changes the instance, so the program current at inspection is
        // selected again once the loop ends.
        host.dispatch(reqSelectProgram, 0, p);
        // The column counts from 1 for readers, while the select request takes the zero-based p.
        Row row = {std::to_string(p + 1), host.text(reqProgramName)};
        for (std::int32_t i = 0; i < info.record.parameterCount; ++i)
            row.push_back(trimmed(host.text(reqParameterValueText, i)));
        rows.push_back(row);
    }
    // Restores the program that was current at inspection, so the chart's probes act on it.
    host.dispatch(reqSelectProgram, 0, info.currentProgram);
    return markdownTable(header, rows);
}

std::string chart(kyt::PluginHost& host, const kyt::PluginInfo& info) {
    std::vector<ChartRow> rows = {
        {"Basic channel", "1 to 16", "every channel plays the current program"},
        {"Mode", "poly", "eight notes at once; a ninth cuts the oldest"},
        {"Note number", "0 to 127", "notes above 59 (B3) sound in the octave from 48 to 59"},
        {"Velocity, note on", "o", "loudness"},
        {"Velocity, note off", "x", ""},
        {"Aftertouch, key and channel", "x", ""},
        {"Pitch bend", "o", "2 semitones up or down, taken when a note starts"},
        {"CC " + std::to_string(MidiController::kModulation) + " modulation", "x", ""},
        {"CC " + std::to_string(MidiController::kVolume) + " volume", "o", "channel volume"},
        {"CC " + std::to_string(MidiController::kPan) + " pan", "o", "channel pan"},
        {"CC " + std::to_string(MidiController::kSustain) + " sustain", "o",
         "holds released notes, on from 64"},
    };
    // The std::map keeps the rows in ascending controller order. If two parameters share a
    // controller, the later one in kBassParameters wins.
    std::map<std::int32_t, std::int32_t> played; // controller to parameter, in controller order
    for (const BassParameterInfo& parameter : kBassParameters)
        if (parameter.controller != kNoBassController)
            played[parameter.controller] = parameter.number;
    for (const auto& [controller, number] : played) {
        // Guards the info.parameters[number] lookup below against a table entry that the host does
        // not report.
        if (number >= static_cast<std::int32_t>(info.parameters.size()))
            throw kyt::KytError("Ostrel has no parameter " + std::to_string(number));
        // A shown loss reads backwards: say what the top of the range shows.
        const bool backwards =
            kBassParameters[static_cast<std::size_t>(number)].text == BassValueText::lossPercent;
        rows.push_back(
            {"CC " + std::to_string(controller), "o",
             "sets " + trimmed(info.parameters[number].title) +
                 " of the current program (0 to 127 over the whole range" +
                 (backwards ? ", 127 showing " + textAt(host, number, 1.0f) + ")" : ")")});
    }
    rows.push_back({"CC " + std::to_string(MidiController::kResetAll) + " reset controllers", "o",
                    "centres pitch bend and lifts the sustain pedal of the channel"});
    rows.push_back({"CC " + std::to_string(MidiController::kAllNotesOff) + " all notes off", "o",
                    "releases the notes of every channel"});
    rows.push_back({"Program change", "o",
                    "0 to " + std::to_string(info.record.programCount - 1) +
                        " choose a program on any channel (kyt, the LV2 bundle); others are "
                        "ignored"});
    rows.push_back({"System exclusive, common, real time", "x", ""});
    return midiChart(rows);
}

} // namespace

PageContent ostrelPage(kyt::PluginHost& host) {
    const kyt::PluginInfo info = kyt::inspectPlugin(host);
    // Rejects a host whose parameter count differs from the engine table, before any indexing by
    // parameter number.
    if (info.record.parameterCount != BassParameterNumber::kCount)
        throw kyt::KytError("Ostrel reports " + std::to_string(info.record.parameterCount) +
                            " parameters, not " + std::to_string(BassParameterNumber::kCount));
    PageContent page;
    // Parameters are probed before programs are stepped through; both restore what they change, so
    // the chart's probes see the inspected program.
    page.blocks["ostrel-parameters"] = parameters(host, info);
    page.blocks["ostrel-programs"] = programs(host, info);
    page.blocks["ostrel-midi-chart"] = chart(host, info);
    for (const kyt::PluginInfo::Parameter& p : info.parameters)
        page.parameterNames.push_back(trimmed(p.title));
    return page;
}

} // namespace KytDocs
