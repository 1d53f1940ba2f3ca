// Text typed into Ostrel's parameters (request 27): the input is a sequence of [parameter,
// length, bytes], each text of any bytes, terminated or not, in a buffer of the size hosts use
// for parameter texts. A refused text changes nothing; an accepted one leaves a value 0..1.
#include "bass-editor/VaStringEdit.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/HostEvents.h"
#include "fuzz/PluginUnderTest.h"

#include <memory>

void fuzz::fuzzOneInput(std::span<const std::uint8_t> input) {
    constexpr int kMaxTexts = 64;
    FuzzInput in(input);
    PluginUnderTest plugin = PluginUnderTest::create<VaStringEdit>(44100.0f);
    expect(plugin.ready(), "the instrument is created");
    if (!plugin.ready())
        return;
    const std::int32_t count = plugin.record().parameterCount;
    for (int n = 0; n < kMaxTexts && !in.empty(); ++n) {
        // One past each end of the range as well.
        const std::int32_t index = in.take<std::uint8_t>() % (count + 2) - 1;
        const std::size_t length = in.take<std::uint8_t>() % (kParameterTextSize + 1);
        const auto typed = in.takeBytes(length);
        // Exactly the host's buffer, so that a read past it is a read past the allocation.
        const auto text = std::make_unique<char[]>(kParameterTextSize);
        std::memcpy(text.get(), typed.data(), typed.size());
        if (typed.size() < kParameterTextSize)
            std::memset(text.get() + typed.size(), 'x', kParameterTextSize - typed.size());
        const float before = plugin.readParameter(index);
        const bool accepted = plugin.dispatch(reqParseParameterText, index, 0, text.get()) != 0;
        const float after = plugin.readParameter(index);
        if (!accepted)
            expect(after == before, "a refused text leaves the parameter as it was");
        expect(after >= 0.0f && after <= 1.0f, "an entered value is within 0..1");
        plugin.expectWellFormedText(reqParameterValueText, index);
    }
    HostEvents events;
    events.add(midiEvent(0x90, 33, 100));
    plugin.dispatch(reqEvents, 0, 0, events.list());
    plugin.render(PluginUnderTest::kMaxBlock);
}
