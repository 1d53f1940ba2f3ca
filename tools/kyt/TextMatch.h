// Names as people type them: compared without regard to case or surrounding spaces.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace kyt {

// Lower case, without leading and trailing white space.
[[nodiscard]] inline std::string folded(std::string_view text) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && space(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && space(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Whether text is a whole number (digits only, with a minus sign allowed in front).
[[nodiscard]] inline bool isWholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace kyt
