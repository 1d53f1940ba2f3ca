// The song `kyt note` plays: one note or a chord, held for a time.
#include "tools/kyt/NoteSong.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kyt {
namespace {

// One tick is a microsecond: a quarter of a second's tempo over a million ticks.
constexpr std::uint32_t kTicksPerQuarter = 1000000;
constexpr std::uint32_t kMicrosecondsPerQuarter = 1000000;

} // namespace

std::optional<int> keyNamed(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    int key = 0;
    if (std::isdigit(static_cast<unsigned char>(text.front()))) {
        if (text.size() > 3)
            return std::nullopt;
        for (const char c : text) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            key = key * 10 + (c - '0');
        }
        return key <= 127 ? std::optional<int>(key) : std::nullopt;
    }
    // Semitones of C, D, E, F, G, A, B above C.
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int semitone = kSteps[letter - 'A'];
    std::size_t i = 1;
    for (; i < text.size() && (text[i] == '#' || text[i] == 'b'); ++i)
        semitone += text[i] == '#' ? 1 : -1;
    const std::string octaveText(text.substr(i));
    if (octaveText.empty() || octaveText.size() > 2)
        return std::nullopt;
    char* end = nullptr;
    const long octave = std::strtol(octaveText.c_str(), &end, 10);
    if (*end != '\0' || octave < -1 || octave > 9)
        return std::nullopt;
    key = static_cast<int>(octave + 1) * 12 + semitone;
    return key >= 0 && key <= 127 ? std::optional<int>(key) : std::nullopt;
}

midifile::Song noteSong(const std::vector<int>& keys, int channel, int velocity, double seconds) {
    midifile::Song song;
    song.ticksPerQuarter = kTicksPerQuarter;
    song.tempos = {{0, kMicrosecondsPerQuarter}};
    const auto end = static_cast<std::uint64_t>(std::llround(seconds * 1e6));
    const auto status = [channel](int kind) { return static_cast<std::uint8_t>(kind | channel); };
    for (const int key : keys)
        song.events.push_back(
            {0,
             {status(0x90), static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(velocity)},
             3,
             0});
    for (const int key : keys)
        song.events.push_back({end, {status(0x80), static_cast<std::uint8_t>(key), 0}, 3, 0});
    song.endTick = end;
    return song;
}

} // namespace kyt
