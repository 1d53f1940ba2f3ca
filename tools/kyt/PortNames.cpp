// The names of kyt's JACK ports for a plug-in's outputs.
#include "tools/kyt/PortNames.h"

#include <algorithm>

namespace kyt {
namespace {

// The longest port name built here, in bytes; names are cut to this and suffixes are fitted within
// it.
constexpr std::size_t kMaxName = 63;

// Replaces colons and control characters with underscores, trims spaces at both ends, then cuts
// the result to kMaxName bytes. For example, " L:R " becomes "L_R". Text that is all spaces gives
// an empty string, which the caller turns into out_N.
std::string safeName(std::string text) {
    for (char& c : text)
        if (c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return text.substr(0, kMaxName);
}

} // namespace

// The list starts with the MIDI input's name, so an output labelled "midi_in" becomes "midi_in_2".
// That first entry is erased before returning, leaving exactly one name per label.
std::vector<std::string> jackPortNames(const std::vector<std::string>& labels) {
    // The MIDI input's name is taken first.
    std::vector<std::string> names = {kMidiInputName};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::string name = safeName(labels[i]);
        if (name.empty())
            name = "out_" + std::to_string(i + 1);
        const std::string base = name;
        // Each try builds the name from the base, not from the last try, and shortens the base so
        // the suffix still fits. A repeated 63-byte name becomes its first 61 bytes plus "_2".
        for (int n = 2; std::find(names.begin(), names.end(), name) != names.end(); ++n) {
            const std::string suffix = "_" + std::to_string(n);
            name = base.substr(0, kMaxName - suffix.size()) + suffix;
        }
        names.push_back(name);
    }
    names.erase(names.begin());
    return names;
}

} // namespace kyt
