// The generated blocks of a manual page: Markdown between "<!-- generated: NAME -->" and
// "<!-- end generated -->", which the docs generator rewrites while the prose around them stays.
#pragma once

#include <map>
#include <string>

namespace KytDocs {

using Blocks = std::map<std::string, std::string>; // block name -> Markdown, ending in a newline

// The page with every block's content replaced. Throws std::runtime_error naming the page when
// a block on the page has no content in blocks, a block of blocks is not on the page, or a
// marker is left open.
[[nodiscard]] std::string fillBlocks(const std::string& page, const Blocks& blocks,
                                     const std::string& pageName);

} // namespace KytDocs
