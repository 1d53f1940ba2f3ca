// The LV2 descriptor of a Kyt instrument: its URI, the adapter's entry points and the state
// interface, bound to the code that creates the effect. Each DSP binary exports one.
#pragma once

#include "lv2/Lv2Adapter.h"

#include <lv2/core/lv2.h>

namespace KytLv2 {

// An LV2_Descriptor that knows which effect to create: instantiate reaches createEffect through
// the descriptor the host hands back, which is the first member.
struct PluginDescriptor {
    LV2_Descriptor lv2;
    CreateEffect createEffect;
};

[[nodiscard]] PluginDescriptor describePlugin(const char* uri, CreateEffect createEffect);

} // namespace KytLv2
