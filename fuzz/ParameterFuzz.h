// Parameter traffic of any content while notes sound: the input is a sample rate choice, then
// operations [op, index (4 bytes), operand]. The low three bits of op choose a write of a raw
// float, a write of a hard value (NaN, infinities, denormals, out of range), a read, one of the
// three text requests (title, unit, value text) or a render; bit 7 keeps the raw index, otherwise
// it is folded to one just around the parameter range.
#pragma once

#include "fuzz/FuzzInput.h"
#include "fuzz/HostEvents.h"
#include "fuzz/PluginUnderTest.h"

#include <limits>

namespace fuzz {

inline float hardValue(std::uint8_t choice) {
    using Limits = std::numeric_limits<float>;
    constexpr std::array<float, 12> kValues = {Limits::quiet_NaN(),  -Limits::quiet_NaN(),
                                               Limits::infinity(),   -Limits::infinity(),
                                               Limits::denorm_min(), -Limits::denorm_min(),
                                               Limits::min() / 2.0f, Limits::max(),
                                               Limits::lowest(),     -0.0f,
                                               1.0000001f,           -1.0f};
    return kValues[choice % kValues.size()];
}

// Every read answers a finite normalised value, whatever was written.
inline void expectNormalised(float value) {
    expect(value >= 0.0f && value <= 1.0f, "a parameter reads back finite and within 0..1");
}

template <class Effect>
void fuzzParameters(std::span<const std::uint8_t> input, std::span<const MidiEvent> chord) {
    constexpr int kMaxOperations = 256;
    FuzzInput in(input);
    PluginUnderTest plugin =
        PluginUnderTest::create<Effect>(sampleRateFrom(in.take<std::uint8_t>()));
    expect(plugin.ready(), "the instrument is created");
    if (!plugin.ready())
        return;
    const std::int64_t count = plugin.record().parameterCount;
    // Sounding notes, so that every write reaches live voices.
    HostEvents events;
    for (const MidiEvent& event : chord)
        events.add(event);
    plugin.dispatch(reqEvents, 0, 0, events.list());
    plugin.render(64);

    for (int n = 0; n < kMaxOperations && !in.empty(); ++n) {
        const auto op = in.take<std::uint8_t>();
        const auto raw = in.take<std::int32_t>();
        const auto index =
            (op & 0x80)
                ? raw
                : static_cast<std::int32_t>(static_cast<std::int64_t>(raw) % (count + 4) - 2);
        switch (op & 7) {
        case 0:
            plugin.writeParameter(index, in.take<float>());
            break;
        case 1:
            plugin.writeParameter(index, hardValue(in.take<std::uint8_t>()));
            break;
        case 2:
            expectNormalised(plugin.readParameter(index));
            break;
        case 3:
            plugin.expectWellFormedText(reqParameterTitle, index);
            break;
        case 4:
            plugin.expectWellFormedText(reqParameterUnit, index);
            break;
        case 5:
            plugin.expectWellFormedText(reqParameterValueText, index);
            break;
        default:
            plugin.render(1 + in.take<std::uint8_t>() % PluginUnderTest::kMaxBlock);
            break;
        }
    }
    for (std::int32_t i = 0; i < count; ++i) {
        expectNormalised(plugin.readParameter(i));
        plugin.expectWellFormedText(reqParameterValueText, i);
    }
    plugin.render(PluginUnderTest::kMaxBlock);
}

} // namespace fuzz
