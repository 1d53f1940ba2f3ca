// --program's choice among the programs a plug-in offers.
#include "tools/kyt/ProgramChoice.h"

#include "protocol/host/PluginPrograms.h"
#include "tools/kyt/TextMatch.h"
#include "tools/kyt/UsageError.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace kyt {
namespace {

// The most matches an ambiguous name lists; if there are more, ", ..." is added after them.
constexpr std::size_t kListedMatches = 8;

// The host program names in index order, so a position in this list is the program number.
std::vector<std::string> namesOf(const std::vector<HostProgram>& programs) {
    std::vector<std::string> names;
    for (const HostProgram& program : programs)
        names.push_back(program.name);
    return names;
}

// The numbers of the programs a name means: those named exactly so, else those whose names
// contain it.
std::vector<std::int32_t> matches(const std::vector<std::string>& names, const std::string& text) {
    // Both sides are folded, so case is ignored. An exact match wins over any partial one: "bass"
    // picks the program named "Bass" even if "Bass Lead" also contains it.
    const std::string wanted = folded(text);
    std::vector<std::int32_t> exact;
    std::vector<std::int32_t> partial;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = folded(names[i]);
        if (name == wanted)
            exact.push_back(static_cast<std::int32_t>(i));
        else if (name.find(wanted) != std::string::npos)
            partial.push_back(static_cast<std::int32_t>(i));
    }
    return exact.empty() ? partial : exact;
}

} // namespace

ProgramChoice chooseProgram(PluginHost& host, const std::string& text) {
    // The MIDI bank is checked first. When the plug-in names one, numbers and names refer to that
    // bank and count is its size; otherwise count is the record's host program count.
    std::vector<std::string> names = midiPrograms(host);
    const bool midi = !names.empty();
    const auto count = midi ? static_cast<std::int32_t>(names.size()) : host.record().programCount;
    const std::string who = host.displayName();
    const std::string kind = midi ? " MIDI programs" : " programs";
    const std::string hint = "kyt info " + host.path();
    // Every error starts with "--program TEXT:" and carries the hint to run kyt info on the same
    // plug-in.
    const auto bad = [&](const std::string& why) {
        return UsageError("--program " + text + ": " + why, hint);
    };
    if (count == 0)
        throw bad(who + " has no programs");
    if (isWholeNumber(text)) {
        // errno is cleared so that an overflow reported by strtol (ERANGE) is caught. With 128
        // programs, "128" is rejected with "(0 to 127)".
        errno = 0;
        const long number = std::strtol(text.c_str(), nullptr, 10);
        if (errno != 0 || number < 0 || number >= count)
            throw bad(who + " has " + std::to_string(count) + kind + " (0 to " +
                      std::to_string(count - 1) + ")");
        return {static_cast<std::int32_t>(number), midi};
    }
    // The host program names are fetched only when a name must be matched; for a MIDI bank, names
    // already holds the bank.
    if (!midi)
        names = namesOf(hostPrograms(host));
    const std::vector<std::int32_t> found = matches(names, text);
    if (found.size() == 1)
        return {found.front(), midi};
    if (found.empty())
        throw bad(who + " has no" + (midi ? " MIDI program" : " program") + " named " + text);
    // Each match is listed as "number name"; with ten matches, eight are shown and then ", ...".
    std::string listed;
    for (std::size_t i = 0; i < found.size() && i < kListedMatches; ++i)
        listed += (listed.empty() ? "" : ", ") + std::to_string(found[i]) + " " +
                  names[static_cast<std::size_t>(found[i])];
    if (found.size() > kListedMatches)
        listed += ", ...";
    throw bad(std::to_string(found.size()) + kind + " match (" + listed +
              "); give more of the name or the number");
}

} // namespace kyt
