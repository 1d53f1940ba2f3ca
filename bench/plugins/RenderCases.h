// The render-cost cases: which plug-in, which patch, how many held notes, and the cost each must
// stay within. A case's window is one second at 44100 Hz in blocks of the case's length from the
// first note-on, so the envelopes render their attack and decay and then sustain.
#pragma once

#include "protocol/host/AudioActivation.h"
#include "protocol/host/PluginBuffers.h"
#include "protocol/host/PluginHost.h"

#include <cstdint>
#include <optional>
#include <span>

namespace renderCost {

inline constexpr std::uint32_t kSampleRate = 44100;
inline constexpr std::int32_t kWindowFrames = 44032; // 86 blocks of 512, 688 of 64

enum class Instrument { tarsk, ostrel };
enum class Patch { none, twoPole, fourPole, fourPoleModulated };

struct RenderCase {
    const char* name;
    Instrument instrument;
    Patch patch;
    std::int32_t channels;        // channels 0.. that play
    std::int32_t notesPerChannel; // held through the window; 0 for the idle instance
    std::uint32_t blockFrames;    // each render call's length: an offline host's or a live one's
    double maxInstructions;       // per voice per sample (per sample with no note); 0: no target
    double minRealTimeFactor;     // 0: no target
};

// The cost cases (with instruction targets) first, then the real-time cases.
[[nodiscard]] std::span<const RenderCase> renderCases();

// A case's plug-in loaded and opened as kyt opens it, with the case's patch, ready to play.
class CasePlayer {
public:
    explicit CasePlayer(const RenderCase& renderCase);
    CasePlayer(const CasePlayer&) = delete;
    CasePlayer& operator=(const CasePlayer&) = delete;

    // The case's notes, each with its own start frame in the first block, so that no two voices
    // share an envelope position.
    void startNotes();
    void renderBlock();
    [[nodiscard]] std::int32_t windowBlocks() const;
    [[nodiscard]] std::int32_t voices() const;

private:
    const RenderCase& case_;
    kyt::PluginHost host_;
    kyt::PluginBuffers buffers_;
    std::optional<kyt::AudioActivation> audio_; // on once the case is set up
};

} // namespace renderCost
