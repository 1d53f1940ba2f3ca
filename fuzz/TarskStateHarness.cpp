// State blocks of any size and content imported into Tarsk (request 24): the first byte chooses
// the program path (bit 0) or the bank path, the rest is the block. A refused block must leave
// every program and channel setting as it was; an accepted one must play, and what Tarsk then
// exports must import again to the same bytes.
#include "fuzz/FuzzInput.h"
#include "fuzz/HostEvents.h"
#include "fuzz/PluginUnderTest.h"
#include "fuzz/TarskTables.h"
#include "synth-editor/PellEdit.h"

#include <vector>

namespace {

using fuzz::PluginUnderTest;
using Bytes = std::vector<std::uint8_t>;

Bytes exportState(PluginUnderTest& plugin, bool programOnly) {
    void* data = nullptr;
    const std::intptr_t size = plugin.dispatch(reqGetStateBlock, programOnly ? 1 : 0, 0, &data);
    fuzz::expect(size > 0 && data != nullptr, "the state exports");
    if (size <= 0 || data == nullptr)
        return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

std::intptr_t importState(PluginUnderTest& plugin, Bytes block, bool programOnly) {
    return plugin.dispatch(reqSetStateBlock, programOnly ? 1 : 0,
                           static_cast<std::intptr_t>(block.size()),
                           block.empty() ? nullptr : block.data());
}

// Export, import and export again give the same block.
void expectRoundTrip(PluginUnderTest& plugin, bool programOnly) {
    const Bytes exported = exportState(plugin, programOnly);
    const std::intptr_t taken = importState(plugin, exported, programOnly);
    fuzz::expect(taken == static_cast<std::intptr_t>(exported.size()),
                 "an exported block is accepted whole");
    fuzz::expect(exportState(plugin, programOnly) == exported,
                 "an exported block imports to the same state");
}

} // namespace

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    holdTarskTables();
    FuzzInput in(input);
    const bool programOnly = (in.take<std::uint8_t>() & 1) != 0;
    const auto rest = in.rest();
    // A copy of its own, so that a read past the block is a read past the allocation.
    const Bytes block(rest.begin(), rest.end());

    PluginUnderTest plugin = PluginUnderTest::create<Halvern::PellEdit>(44100.0f);
    expect(plugin.ready(), "the instrument is created");
    if (!plugin.ready())
        return;
    const Bytes before = exportState(plugin, false);
    const std::intptr_t taken = importState(plugin, block, programOnly);
    expect(taken >= 0 && taken <= static_cast<std::intptr_t>(block.size()),
           "an import answers at most the bytes it was given");
    if (taken == 0) {
        expect(exportState(plugin, false) == before, "a refused block changes nothing");
        return;
    }

    HostEvents events;
    for (std::uint8_t channel = 0; channel < 16; ++channel)
        events.add(midiEvent(static_cast<std::uint8_t>(0x90 | channel), 36 + 3 * channel, 100));
    plugin.dispatch(reqEvents, 0, 0, events.list());
    plugin.render(PluginUnderTest::kMaxBlock);
    plugin.render(PluginUnderTest::kMaxBlock);

    expectRoundTrip(plugin, false);
    expectRoundTrip(plugin, true);
}
