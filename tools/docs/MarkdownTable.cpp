/*
 * Builds the Markdown pipe tables that the docs pages embed. Each row becomes one line of cells
 * set off by pipes, and a separator line sized to the header follows the header row. The other
 * helpers print a setting with two decimals, strip spaces, and turn chart rows into a four-column
 * table.
 */
#include "tools/docs/MarkdownTable.h"

#include <cstdio>

namespace KytDocs {

namespace {

std::string cell(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Puts a backslash before each pipe so it cannot end the cell early: "a|b" becomes "a\|b".
        if (c == '|')
            out += '\\';
        out += c;
    }
    return out;
}

std::string line(const Row& cells) {
    std::string out = "|";
    for (const std::string& text : cells)
        out += " " + cell(text) + " |";
    return out + "\n";
}

} // namespace

std::string markdownTable(const Row& header, const std::vector<Row>& rows) {
    std::string out = line(header);
    out += "|";
    for (std::size_t i = 0; i < header.size(); ++i)
        out += "---|";
    out += "\n";
    for (const Row& row : rows)
        out += line(row);
    return out;
}

std::string settingText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

std::string trimmed(const std::string& text) {
    // Only the space character is stripped; tabs and newlines stay.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string midiChart(const std::vector<ChartRow>& rows) {
    std::vector<Row> cells;
    for (const ChartRow& row : rows)
        cells.push_back({row.function, row.recognised, "x", row.remarks});
    return markdownTable({"Function", "Recognised", "Transmitted", "Remarks"}, cells);
}

} // namespace KytDocs
