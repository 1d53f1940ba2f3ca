// The host's end of a plug-in's callback.
#include "protocol/host/CallbackHost.h"

namespace kyt {
namespace {

// The host an effect's requests belong to while its entry runs, before the record can carry it.
thread_local CallbackHost* makingHost = nullptr;

} // namespace

std::intptr_t CallbackHost::callback(EffectRecord* record, std::int32_t request, std::int32_t index,
                                     std::intptr_t value, void* ptr, float opt) noexcept {
    CallbackHost* host = record != nullptr && record->magic == kEffectMagic && record->hostData
                             ? static_cast<CallbackHost*>(record->hostData)
                             : makingHost;
    if (host == nullptr)
        return request == hostVersion ? kHostProtocolVersion : 0;
    return host->answerRequest(request, index, value, ptr, opt);
}

EffectRecord* CallbackHost::make(PluginMainFunction entry) {
    makingHost = this;
    EffectRecord* record = entry(&CallbackHost::callback);
    makingHost = nullptr;
    return record;
}

} // namespace kyt
