// The progress bar and real-time factor of a render, drawn on standard error when it is a
// terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace kyt {

class ProgressDisplay {
public:
    // songFrames: the part of the render whose length is known; after it comes the tail.
    ProgressDisplay(bool enabled, std::uint32_t sampleRate, std::uint64_t songFrames);

    void update(std::uint64_t framesDone);
    // Clears the bar and prints one closing line, with the real-time factor.
    void finish(std::uint64_t framesDone, const std::string& summary);

    // Seconds of audio rendered per second of work.
    [[nodiscard]] double realTimeFactor(std::uint64_t framesDone) const;

private:
    void draw(std::uint64_t framesDone);

    bool enabled_;
    std::uint32_t sampleRate_;
    std::uint64_t songFrames_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

// "1:02.345"
[[nodiscard]] std::string clockText(std::uint64_t frames, std::uint32_t sampleRate);

} // namespace kyt
