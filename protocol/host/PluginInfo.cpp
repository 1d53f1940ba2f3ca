// Everything a host can ask a plug-in about itself without playing it, gathered in one pass.
#include "protocol/host/PluginInfo.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace kyt {
namespace {

// Asks request once for each index below count and keeps only the pins the plug-in describes; each
// Pin carries its own index, so a skipped pin leaves a gap rather than renumbering the ones after
// it.
std::vector<PluginInfo::Pin> describePins(PluginHost& host, std::int32_t request,
                                          std::int32_t count) {
    std::vector<PluginInfo::Pin> pins;
    for (std::int32_t i = 0; i < count; ++i) {
        PinInfo pin{};
        // A zero answer means the plug-in does not describe this pin.
        if (host.dispatch(request, i, 0, &pin) == 0)
            continue;
        // The plug-in may fill the label up to its last byte; forcing a terminator there keeps the
        // copy into a string inside the array.
        pin.label[sizeof pin.label - 1] = '\0';
        pins.push_back({i, pin.label, pin.flags});
    }
    return pins;
}

} // namespace

// Built once on the first call and shared afterwards; inspectPlugin asks the texts in this order,
// so info.capabilities follows it.
const std::vector<std::string>& askedCapabilities() {
    static const std::vector<std::string> texts = {
        "sendKytEvents", "sendKytMidiEvent", "receiveKytEvents", "receiveKytMidiEvent", "offline"};
    return texts;
}

PluginInfo inspectPlugin(PluginHost& host) {
    PluginInfo info;
    info.path = host.path();
    info.record = host.record();
    info.effectName = host.text(reqEffectName);
    info.makerName = host.text(reqMakerName);
    info.productName = host.text(reqProductName);
    info.makerVersion = static_cast<std::int32_t>(host.dispatch(reqMakerVersion));
    info.interfaceVersion = static_cast<std::int32_t>(host.dispatch(reqInterfaceVersion));
    info.category = static_cast<std::int32_t>(host.dispatch(reqCategory));
    for (const std::string& text : askedCapabilities()) {
        // dispatch takes a non-const void*, so each text is copied and the plug-in receives the
        // copy's buffer, never the shared list's.
        std::string writable = text; // the request's pointer is not const
        info.capabilities.push_back(
            {text, static_cast<std::int32_t>(host.dispatch(reqCapability, 0, 0, writable.data()))});
    }
    // Read before hostPrograms, which may select other programs while naming them and then selects
    // this one again.
    info.currentProgram = static_cast<std::int32_t>(host.dispatch(reqCurrentProgram));
    info.programs = hostPrograms(host);
    info.midiPrograms = midiPrograms(host);
    info.parameters.reserve(static_cast<std::size_t>(info.record.parameterCount));
    // For each parameter the title, unit and value text are asked by index, then its value is
    // read; a count of zero or less adds none.
    for (std::int32_t i = 0; i < info.record.parameterCount; ++i)
        info.parameters.push_back({host.text(reqParameterTitle, i), host.text(reqParameterUnit, i),
                                   host.text(reqParameterValueText, i), host.readParameter(i)});
    info.inputs = describePins(host, reqInputInfo, info.record.inputCount);
    info.outputs = describePins(host, reqOutputInfo, info.record.outputCount);
    // Copied last so that it holds the callbacks the plug-in made during every request above.
    info.activity = host.activity();
    return info;
}

// Tries every size from 1 up to half the count that divides the count, and returns the first whose
// titles repeat throughout; for A B A B A B, size 1 fails because B differs from A, and size 2
// repeats, so the result is 2. An empty list gives 0.
std::size_t partSize(const std::vector<std::string>& titles) {
    const std::size_t count = titles.size();
    for (std::size_t size = 1; size <= count / 2; ++size) {
        if (count % size != 0)
            continue;
        bool repeats = true;
        // Each title is compared with the one at the same place in the first part.
        for (std::size_t i = size; i < count && repeats; ++i)
            repeats = titles[i] == titles[i % size];
        if (repeats)
            return size;
    }
    return count;
}

std::vector<std::string> flagNames(std::int32_t flags) {
    static constexpr std::array<std::pair<std::int32_t, const char*>, 11> kNames = {{
        {kFlagHasEditor, "editor"},
        {kFlagHasClipIndicator, "clip indicator"},
        {kFlagHasMeter, "meter"},
        {kFlagMonoCapable, "mono"},
        {kFlagReplacingRender, "replacing render"},
        {kFlagStateBlocks, "state blocks"},
        {kFlagInstrument, "instrument"},
        {kFlagSilentWhenStopped, "silent when stopped"},
        {kFlagAsyncRender, "asynchronous render"},
        {kFlagExternalBuffer, "external buffer"},
        {kFlagDoubleRender, "double render"},
    }};
    std::vector<std::string> names;
    std::int32_t known = 0;
    // Named flags come first, in table order; known gathers every named bit for the pass below.
    for (const auto& [bit, name] : kNames) {
        known |= bit;
        if (flags & bit)
            names.emplace_back(name);
    }
    // Any other set bit is listed by its hex mask, so no set flag goes unreported; shifting 1u
    // keeps bit 31 an unsigned shift.
    for (int bit = 0; bit < 32; ++bit) {
        const auto mask = static_cast<std::int32_t>(1u << bit);
        if ((flags & mask) && !(known & mask))
            names.push_back(hex(mask));
    }
    return names;
}

std::string uniqueIdText(std::int32_t id) {
    std::string text;
    // Takes the four bytes from the highest down; one unprintable byte, such as 0x07, makes the
    // whole result empty.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>(static_cast<std::uint32_t>(id) >> shift);
        if (!std::isprint(c))
            return "";
        text += static_cast<char>(c);
    }
    return "'" + text + "'";
}

std::string hex(std::int32_t value) {
    char text[16];
    // Pads to eight hex digits after the cast to unsigned, so -1 gives 0xFFFFFFFF.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<std::uint32_t>(value));
    return text;
}

std::string versionText(std::int32_t packed) {
    const auto v = static_cast<std::uint32_t>(packed);
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 0xFF) + "." +
           std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF);
}

std::string categoryText(std::int32_t category) {
    // Only 0 and 2 get names here; any other number is shown as it is.
    switch (category) {
    case 0:
        return "unknown";
    case 2:
        return "instrument";
    default:
        return "category " + std::to_string(category);
    }
}

std::string callbackRequestName(std::int32_t request) {
    static const std::array<std::pair<std::int32_t, const char*>, 45> kNames = {{
        {hostParameterChanged, "hostParameterChanged"},
        {hostVersion, "hostVersion"},
        {hostCurrentId, "hostCurrentId"},
        {hostIdle, "hostIdle"},
        {hostPinWired, "hostPinWired"},
        {hostWantEvents, "hostWantEvents"},
        {hostTransportInfo, "hostTransportInfo"},
        {hostTempoAt, "hostTempoAt"},
        {hostAutomatableCount, "hostAutomatableCount"},
        {hostParameterQuantization, "hostParameterQuantization"},
        {hostIoChanged, "hostIoChanged"},
        {hostWantIdleCalls, "hostWantIdleCalls"},
        {hostResizeEditor, "hostResizeEditor"},
        {hostSampleRate, "hostSampleRate"},
        {hostBlockSize, "hostBlockSize"},
        {hostInputLatency, "hostInputLatency"},
        {hostOutputLatency, "hostOutputLatency"},
        {hostPreviousPlugin, "hostPreviousPlugin"},
        {hostNextPlugin, "hostNextPlugin"},
        {hostRenderMode, "hostRenderMode"},
        {hostProcessLevel, "hostProcessLevel"},
        {hostAutomationMode, "hostAutomationMode"},
        {hostOfflineStart, "hostOfflineStart"},
        {hostOfflineRead, "hostOfflineRead"},
        {hostOfflineWrite, "hostOfflineWrite"},
        {hostOfflinePass, "hostOfflinePass"},
        {hostOfflineMetaPass, "hostOfflineMetaPass"},
        {hostOutputSampleRate, "hostOutputSampleRate"},
        {hostOutputLayout, "hostOutputLayout"},
        {hostMakerName, "hostMakerName"},
        {hostProductName, "hostProductName"},
        {hostMakerVersion, "hostMakerVersion"},
        {hostVendorExtension, "hostVendorExtension"},
        {hostCapability, "hostCapability"},
        {hostLanguage, "hostLanguage"},
        {hostOpenWindow, "hostOpenWindow"},
        {hostCloseWindow, "hostCloseWindow"},
        {hostDirectory, "hostDirectory"},
        {hostRefreshDisplay, "hostRefreshDisplay"},
        {hostEditBegin, "hostEditBegin"},
        {hostEditEnd, "hostEditEnd"},
        {hostOpenFileDialog, "hostOpenFileDialog"},
        {hostCloseFileDialog, "hostCloseFileDialog"},
        {hostStateFile, "hostStateFile"},
        {hostInputLayout, "hostInputLayout"},
    }};
    // A linear search over the table; a number not in it comes back as "request" followed by the
    // number.
    for (const auto& [number, name] : kNames)
        if (number == request)
            return name;
    return "request " + std::to_string(request);
}

} // namespace kyt
