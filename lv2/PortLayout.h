// Where each port of a plug-in sits: the MIDI input first, then the effect's audio outputs in
// order, then one control input per host parameter in index order. The adapter and the Turtle
// generator both number ports through this, so the description always matches the binary.
#pragma once

#include <cstdint>

namespace KytLv2 {

struct PortLayout {
    std::uint32_t outputs;
    std::uint32_t parameters;

    static constexpr std::uint32_t kMidiInput = 0;

    [[nodiscard]] constexpr std::uint32_t output(std::uint32_t index) const { return 1 + index; }
    [[nodiscard]] constexpr std::uint32_t parameter(std::uint32_t index) const {
        return 1 + outputs + index;
    }
    [[nodiscard]] constexpr std::uint32_t count() const { return 1 + outputs + parameters; }
    [[nodiscard]] constexpr bool isOutput(std::uint32_t port) const {
        return port >= 1 && port < 1 + outputs;
    }
    [[nodiscard]] constexpr bool isParameter(std::uint32_t port) const {
        return port >= 1 + outputs && port < count();
    }
};

} // namespace KytLv2
