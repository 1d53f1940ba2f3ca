// The generated blocks of each instrument's page, asked of the built Kyt module itself (loaded
// as kyt loads it) and of the tables the engine plays from.
#pragma once

#include "protocol/host/PluginHost.h"
#include "tools/docs/PageBlocks.h"

#include <string>
#include <vector>

namespace KytDocs {

struct PageContent {
    Blocks blocks;
    std::vector<std::string> parameterNames; // each must be described in the prose, in bold
};

[[nodiscard]] PageContent tarskPage(kyt::PluginHost& host);
[[nodiscard]] PageContent ostrelPage(kyt::PluginHost& host);

} // namespace KytDocs
