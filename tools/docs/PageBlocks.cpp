/*
 * Rewrites a Markdown page by finding each opening generated marker and copying the page up to the
 * end of that marker's line. It then inserts the block's content in place of whatever stood there
 * and resumes at the closing marker, which keeps the closing marker and the prose after it. A set
 * of the names seen rejects a block that appears twice and, once the scan is done, a supplied
 * block the page lacks.
 */
#include "tools/docs/PageBlocks.h"

#include <set>
#include <stdexcept>

namespace KytDocs {

namespace {

constexpr std::string_view kOpen = "<!-- generated: ";
constexpr std::string_view kOpenEnd = " -->";
constexpr std::string_view kClose = "<!-- end generated -->";

} // namespace

std::string fillBlocks(const std::string& page, const Blocks& blocks, const std::string& pageName) {
    std::string out;
    std::set<std::string> seen;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = page.find(kOpen, at);
        if (open == std::string::npos) {
            out += page.substr(at);
            break;
        }
        const std::size_t nameStart = open + kOpen.size();
        const std::size_t nameEnd = page.find(kOpenEnd, nameStart);
        if (nameEnd == std::string::npos)
            throw std::runtime_error(pageName + ": a generated marker is not closed");
        const std::string name = page.substr(nameStart, nameEnd - nameStart);
        const std::size_t lineEnd = page.find('\n', nameEnd);
        // Searches from the name's end, so the first end marker after this opening one closes the
        // block.
        const std::size_t close = page.find(kClose, nameEnd);
        if (lineEnd == std::string::npos || close == std::string::npos)
            throw std::runtime_error(pageName + ": block " + name + " has no end marker");
        const auto block = blocks.find(name);
        if (block == blocks.end())
            throw std::runtime_error(pageName + ": no generator for block " + name);
        if (!seen.insert(name).second)
            throw std::runtime_error(pageName + ": block " + name + " appears twice");
        // Copies the marker line along with its newline; the old content between that newline and
        // the close marker is dropped.
        out += page.substr(at, lineEnd + 1 - at);
        out += block->second;
        // Leaves at on the close marker itself, so the next copy or the final tail starts with it.
        at = close;
    }
    for (const auto& [name, content] : blocks)
        if (seen.count(name) == 0)
            throw std::runtime_error(pageName + ": the page lacks the block " + name);
    return out;
}

} // namespace KytDocs
