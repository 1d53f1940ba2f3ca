// The adapter's LV2 entry points and state interface.
#include "lv2/Lv2Entry.h"

#include <lv2/state/state.h>

#include <cstring>
#include <type_traits>

namespace KytLv2 {
namespace {

// Standard layout puts lv2 at the same address as the whole PluginDescriptor, which is what lets
// instantiate cast the host's LV2_Descriptor pointer back.
static_assert(std::is_standard_layout_v<PluginDescriptor>);

Lv2Adapter* adapter(LV2_Handle instance) {
    return static_cast<Lv2Adapter*>(instance);
}

// The host passes back the descriptor this binary handed out, so it is a PluginDescriptor and
// carries createEffect.
LV2_Handle instantiate(const LV2_Descriptor* descriptor, double sampleRate, const char*,
                       const LV2_Feature* const* features) {
    const auto* plugin = reinterpret_cast<const PluginDescriptor*>(descriptor);
    // A null result tells the host that instantiation failed.
    return Lv2Adapter::create(plugin->createEffect, sampleRate, features);
}

void connectPort(LV2_Handle instance, std::uint32_t port, void* data) {
    adapter(instance)->connectPort(port, data);
}

void activate(LV2_Handle instance) {
    adapter(instance)->activate();
}

void run(LV2_Handle instance, std::uint32_t frames) {
    adapter(instance)->run(frames);
}

void deactivate(LV2_Handle instance) {
    adapter(instance)->deactivate();
}

// Deleting the adapter closes the effect through its destructor.
void cleanup(LV2_Handle instance) {
    delete adapter(instance);
}

LV2_State_Status save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle,
                      std::uint32_t, const LV2_Feature* const*) {
    return adapter(instance)->save(store, handle);
}

LV2_State_Status restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle handle, std::uint32_t, const LV2_Feature* const*) {
    return adapter(instance)->restore(retrieve, handle);
}

// Only save and restore are offered.
constexpr LV2_State_Interface kStateInterface = {&save, &restore};

// Any other extension URI is answered with null.
const void* extensionData(const char* uri) {
    return std::strcmp(uri, LV2_STATE__interface) == 0 ? &kStateInterface : nullptr;
}

} // namespace

// The initializer follows LV2_Descriptor's member order, and createEffect comes after it.
PluginDescriptor describePlugin(const char* uri, CreateEffect createEffect) {
    return {
        {uri, &instantiate, &connectPort, &activate, &run, &deactivate, &cleanup, &extensionData},
        createEffect};
}

} // namespace KytLv2
