// The programs a plug-in offers.
#include "protocol/host/PluginPrograms.h"

namespace kyt {

std::vector<HostProgram> hostPrograms(PluginHost& host) {
    const std::int32_t count = host.record().programCount;
    // With a MIDI bank, request 29 names the bank, so host programs are named by selection.
    const bool byIndex = midiPrograms(host).empty();
    const auto current = static_cast<std::int32_t>(host.dispatch(reqCurrentProgram));
    std::vector<HostProgram> programs;
    bool selected = false;
    for (std::int32_t i = 0; i < count; ++i) {
        if (byIndex) {
            if (auto name = host.answeredText(reqProgramNameAt, i)) {
                programs.push_back({*name, true});
                continue;
            }
        }
        // Plug-ins that cannot name a program by number name the current one.
        if (i != current) {
            host.dispatch(reqSelectProgram, 0, i);
            selected = true;
        }
        programs.push_back({host.text(reqProgramName), false});
    }
    if (selected)
        host.dispatch(reqSelectProgram, 0, current);
    return programs;
}

std::vector<std::string> midiPrograms(PluginHost& host) {
    std::vector<std::string> names;
    const std::int32_t hostCount = host.record().programCount;
    if (hostCount >= kMidiProgramCount || !host.answeredText(reqProgramNameAt, hostCount))
        return names;
    for (std::int32_t i = 0; i < kMidiProgramCount; ++i) {
        auto name = host.answeredText(reqProgramNameAt, i);
        if (!name)
            break;
        names.push_back(std::move(*name));
    }
    return names;
}

} // namespace kyt
