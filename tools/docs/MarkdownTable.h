// Markdown tables and the small texts the generated blocks share.
#pragma once

#include <string>
#include <vector>

namespace KytDocs {

using Row = std::vector<std::string>;

// A pipe table; "|" in a cell is escaped.
[[nodiscard]] std::string markdownTable(const Row& header, const std::vector<Row>& rows);

// "0.50": a 0..1 setting as the manual prints it.
[[nodiscard]] std::string settingText(float value);

// The text without leading and trailing spaces.
[[nodiscard]] std::string trimmed(const std::string& text);

// The customary MIDI implementation chart: function, recognised, transmitted, remarks.
struct ChartRow {
    std::string function;
    std::string recognised; // "o" or "x", or the range recognised
    std::string remarks;
};
// Nothing is transmitted by either instrument: the transmitted column is "x" throughout.
[[nodiscard]] std::string midiChart(const std::vector<ChartRow>& rows);

} // namespace KytDocs
