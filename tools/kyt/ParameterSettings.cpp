// --set: parameter values given by index or by title.
#include "tools/kyt/ParameterSettings.h"

#include "protocol/host/KytError.h"
#include "protocol/host/PluginInfo.h"
#include "tools/kyt/TextMatch.h"
#include "tools/kyt/UsageError.h"

#include <cmath>
#include <cstdlib>

namespace kyt {
namespace {

// Joins the indices with ", " (for example {3, 40} gives "3, 40") for the message that lists every
// title sharing one name.
std::string indexList(const std::vector<std::size_t>& indices) {
    std::string text;
    for (const std::size_t i : indices)
        text += (text.empty() ? "" : ", ") + std::to_string(i);
    return text;
}

} // namespace

// Only the first '=' splits the text, so a name can never hold '='. The value is checked before
// the target, so a bad value is reported even when the name is wrong too.
SettingRequest parseSetting(const std::string& text) {
    const auto bad = [&text](const std::string& why) {
        return UsageError("--set " + text + ": " + why);
    };
    SettingRequest request;
    request.text = text;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw bad("expected NAME=VALUE, PART:NAME=VALUE or INDEX=VALUE");

    const std::string valueText = text.substr(equals + 1);
    char* end = nullptr;
    // The value must be consumed to its end: "0.5x" leaves end at 'x' and is refused. An empty
    // value also parses, as 0 with end at the terminator, which is why emptiness is tested on its
    // own. isfinite refuses "nan", which the range test below would let through because
    // comparisons with NaN are false.
    const double value = std::strtod(valueText.c_str(), &end);
    if (valueText.empty() || *end != '\0' || !std::isfinite(value))
        throw bad("the value " + valueText + " is not a number from 0 to 1");
    // Both bounds are inclusive, so "0" and "1" are accepted.
    if (value < 0.0 || value > 1.0)
        throw bad("the value " + valueText + " is outside 0 to 1");
    request.value = static_cast<float>(value);

    const std::string target = text.substr(0, equals);
    if (isWholeNumber(target)) {
        const long index = std::strtol(target.c_str(), nullptr, 10);
        // The INT32_MAX bound keeps the cast to int32 lossless. Only the upper bound against the
        // plug-in's parameter count is left for resolveSettings.
        if (index < 0 || index > INT32_MAX)
            throw bad("parameters are numbered from 0");
        request.index = static_cast<std::int32_t>(index);
        return request;
    }
    // Without a colon the whole target is the name. With one, only the first colon splits, so
    // "2:A:B" is part 2 and name "A:B", while "A:B" alone is refused for lacking a part number.
    request.name = target;
    if (const std::size_t colon = target.find(':'); colon != std::string::npos) {
        const std::string part = target.substr(0, colon);
        if (!isWholeNumber(part) || part.front() == '-')
            throw bad("expected a part number before the colon");
        const long number = std::strtol(part.c_str(), nullptr, 10);
        if (number < 1 || number > INT32_MAX)
            throw bad("parts are numbered from 1");
        request.part = static_cast<int>(number);
        request.name = target.substr(colon + 1);
    }
    // A name that folds to nothing, as in "2:=0.5", is refused with the same message as a
    // malformed form.
    if (folded(request.name).empty())
        throw bad("expected NAME=VALUE, PART:NAME=VALUE or INDEX=VALUE");
    return request;
}

// Titles are folded once. partSize gives the length of one part, and names are looked up only
// among the first part's titles. The index is then moved into the chosen part: with 37 titles per
// part, part 3 and offset 5 give 2 × 37 + 5 = 79.
std::vector<ParameterSetting>
resolveSettings(PluginHost& host, const std::vector<SettingRequest>& requests, int channel) {
    std::vector<ParameterSetting> settings;
    // Skips asking the plug-in for its titles when there is no --set.
    if (requests.empty())
        return settings;
    const std::int32_t count = host.record().parameterCount;
    std::vector<std::string> titles;
    for (std::int32_t i = 0; i < count; ++i)
        titles.push_back(folded(host.text(reqParameterTitle, i)));
    const std::size_t size = partSize(titles);
    // A size of 0 makes parts 0, and the lookup loop below then finds nothing.
    const int parts = size == 0 ? 0 : static_cast<int>(titles.size() / size);
    const std::string who = host.displayName();
    const std::string hint = "kyt info " + host.path();

    for (const SettingRequest& request : requests) {
        const auto bad = [&](const std::string& why) {
            return UsageError("--set " + request.text + ": " + why, hint);
        };
        if (request.index) {
            if (*request.index >= count)
                throw bad(who + " has " + std::to_string(count) + " parameters (0 to " +
                          std::to_string(count - 1) + ")");
            settings.push_back({*request.index, request.value});
            continue;
        }
        const std::string name = folded(request.name);
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < size; ++i)
            if (titles[i] == name)
                offsets.push_back(i);
        if (offsets.empty())
            throw bad(who + " has no parameter named " + request.name);
        // The offsets listed are also the indices in part 1, so the user can give one of them
        // directly.
        if (offsets.size() > 1)
            throw bad(std::to_string(offsets.size()) + " parameters are named " + request.name +
                      " (" + indexList(offsets) + "); give the index");
        // A bare name means the channel's part only when the plug-in has more than one part;
        // otherwise it means part 1.
        const int part = request.part.value_or(parts > 1 ? channel : 1);
        // Example: 2 parts and --channel 3 with a bare name take the last message. An explicit
        // "3:NAME" gets the plain range instead.
        if (part > parts) {
            const std::string range = who + " has " + std::to_string(parts) + " parts (1 to " +
                                      std::to_string(parts) + ")";
            if (parts <= 1)
                throw bad(who + "'s parameters have no parts; give NAME=VALUE");
            if (request.part)
                throw bad(range);
            throw bad("a bare name means the part of --channel " + std::to_string(channel) +
                      ", but " + range + "; give PART:NAME");
        }
        settings.push_back(
            {static_cast<std::int32_t>(static_cast<std::size_t>(part - 1) * size + offsets[0]),
             request.value});
    }
    return settings;
}

} // namespace kyt
