// The progress bar and real-time factor of a render, drawn on standard error when it is a
// terminal.
#include "tools/kyt/ProgressDisplay.h"

#include <algorithm>
#include <cstdio>

namespace kyt {
namespace {

// The number of characters in the bar, split between '#' for the part done and '-' for the rest.
constexpr int kBarWidth = 30;
// update draws at most once per this interval, so frequent calls cost only a clock read.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

} // namespace

// Converts frames to whole milliseconds, truncating. For example, 2,992,560 frames at 48000 Hz is
// 62,345 ms, shown as "1:02.345". Minutes are not folded into hours.
std::string clockText(std::uint64_t frames, std::uint32_t sampleRate) {
    const std::uint64_t milliseconds = frames * 1000 / sampleRate;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu.%03llu",
                  static_cast<unsigned long long>(milliseconds / 60000),
                  static_cast<unsigned long long>(milliseconds / 1000 % 60),
                  static_cast<unsigned long long>(milliseconds % 1000));
    return text;
}

// lastDraw_ starts at start_, so the first draw comes only after one redraw interval.
ProgressDisplay::ProgressDisplay(bool enabled, std::uint32_t sampleRate, std::uint64_t songFrames)
    : enabled_(enabled), sampleRate_(sampleRate), songFrames_(songFrames),
      start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

double ProgressDisplay::realTimeFactor(std::uint64_t framesDone) const {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Returns 0 when no time has passed, avoiding a division by zero. For example, 96,000 frames
    // at 48000 Hz done in 0.5 s gives 4.0.
    return seconds > 0.0 ? double(framesDone) / sampleRate_ / seconds : 0.0;
}

void ProgressDisplay::update(std::uint64_t framesDone) {
    if (!enabled_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDraw_ < kRedrawInterval)
        return;
    lastDraw_ = now;
    draw(framesDone);
}

void ProgressDisplay::draw(std::uint64_t framesDone) {
    char line[160];
    // Inside the song the bar shows the fraction done; at 30% it has 9 '#' and 21 '-'. With
    // songFrames_ at 0, every draw takes the tail branch.
    if (framesDone < songFrames_) {
        const double fraction = double(framesDone) / double(songFrames_);
        const int filled = std::clamp(static_cast<int>(fraction * kBarWidth), 0, kBarWidth);
        const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                                std::string(static_cast<std::size_t>(kBarWidth - filled), '-');
        std::snprintf(line, sizeof line, "\r[%s] %3d%%  %s / %s  %.1fx real time", bar.c_str(),
                      static_cast<int>(fraction * 100), clockText(framesDone, sampleRate_).c_str(),
                      clockText(songFrames_, sampleRate_).c_str(), realTimeFactor(framesDone));
    } else {
        // The tail's length is unknown, so this line shows only the time rendered, with no bar.
        std::snprintf(line, sizeof line, "\rtail  %s  %.1fx real time",
                      clockText(framesDone, sampleRate_).c_str(), realTimeFactor(framesDone));
    }
    // Padding to 78 columns lets a shorter line fully cover a longer one; the leading \r in line
    // returns to the start of the row.
    std::fprintf(stderr, "%-78s", line);
    std::fflush(stderr);
}

void ProgressDisplay::finish(std::uint64_t framesDone, const std::string& summary) {
    if (!enabled_)
        return;
    // Overwrites the bar with 78 spaces, goes back to the start of the row, and ends with a
    // newline so later output starts on a fresh line. It prints nothing when disabled.
    std::fprintf(stderr, "\r%-78s\r%s, %.1fx real time\n", "", summary.c_str(),
                 realTimeFactor(framesDone));
}

} // namespace kyt
