// A plug-in's description as JSON, for scripts: the same facts as the text of `kyt info`.
#pragma once

#include "protocol/host/PluginInfo.h"

#include <ostream>

namespace kyt {

void printJson(std::ostream& out, const PluginInfo& info);

} // namespace kyt
