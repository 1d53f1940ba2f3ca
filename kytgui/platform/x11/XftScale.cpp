// Reads Xft.dpi from the resource text without Xrm, which would need locale set-up.
#include "kytgui/platform/x11/XftScale.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace KYTGUI {

// Only the first line that begins exactly with "Xft.dpi:" decides the result. For example,
// "Xft.dpi:\t144" gives 1.5, 48 clamps up to 1 and 500 clamps down to 4.
double scaleFactorFromResources(const char* resources) {
    if (!resources)
        return 1;
    constexpr std::string_view kName = "Xft.dpi:";
    std::string_view text(resources);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line with no newline takes the rest of the text, and the loop then ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.starts_with(kName))
            continue;
        line.remove_prefix(kName.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        double dpi = 0;
        const auto [ptr, error] = std::from_chars(line.data(), line.data() + line.size(), dpi);
        // Text that is not a number, and zero, negative or NaN values, give 1 at once; later lines
        // are not searched.
        if (error != std::errc{} || !(dpi > 0))
            return 1;
        return std::clamp(dpi / 96.0, 1.0, 4.0);
    }
    return 1;
}

} // namespace KYTGUI
