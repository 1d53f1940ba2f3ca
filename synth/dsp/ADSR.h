// One envelope's settings, its segment lengths at the current sample rate, its block buffer and
// the process-wide curve tables every envelope reads.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Halvern {

// Curve positions run 0..4096 over every segment.
inline constexpr std::int32_t kCurveSteps = 4096;

// rise[i] = 1 - ((4096 - i) / 4096)^3.302585, reaching exactly 1 from entry 4092 on; the extra
// entry repeats its neighbour. fall[i] = 1 - rise[i], exactly 0 from entry 4092 on.
struct EnvelopeCurves {
    std::array<float, kCurveSteps + 1> rise;
    std::array<float, kCurveSteps> fall;
};

// Settings are 0..1 (the parameter layer clamps them); times are mapped by settingToSeconds.
// Setters run on whichever thread writes parameters; rendering reads what they computed.
class ADSR {
public:
    virtual ~ADSR() = default;
    ADSR(const ADSR&) = delete;
    ADSR& operator=(const ADSR&) = delete;

    // Each time setter acts only when the value differs from the last one given (exact float
    // comparison, so NaN always differs).
    void setAttack(float value);
    virtual void setDecay(float value) = 0;
    void setSustain(float value);
    virtual void setRelease(float value) = 0;
    // Factor applied to every rendered value.
    void setLevel(float value) { level_ = value; }
    void setAttackScale(double factor);
    void setDecayScale(double factor);
    void setReleaseScale(double factor);

    float attackSetting() const { return attackSetting_; }
    float decaySetting() const { return decaySetting_; }
    float sustainSetting() const { return sustain_; }
    float releaseSetting() const { return releaseSetting_; }
    float levelSetting() const { return level_; }

    // Frames per second.
    void setSampleRate(double rate);
    // Grows the buffer when frames exceeds what it holds; never shrinks it. Allocates, so it
    // must not run on the audio thread.
    void setBlockSize(std::int32_t frames);
    std::int32_t blockSize() const { return blockSize_; }
    // 16-byte aligned, blockSize() floats; null until a block size is set.
    const float* buffer() const { return buffer_.get(); }

    std::int32_t attackFrames() const { return attackFrames_; }
    std::int32_t decayFrames() const { return decayFrames_; }
    std::int32_t releaseFrames() const { return releaseFrames_; }
    // Where sustain begins and the release segment starts.
    std::int32_t attackDecayFrames() const { return attackDecayFrames_; }
    // Where the release ends.
    std::int32_t totalFrames() const { return totalFrames_; }
    // The last curve value rendered, before the level is applied.
    double currentLevel() const { return currentLevel_; }

    // Built by the first envelope constructed; only read afterwards.
    static const EnvelopeCurves& curveTables();
    // 10 * value^(1 + ln 10) seconds, 0 below 0.001.
    static float settingToSeconds(float value);

    // Turns the times into segment lengths; reset forces every length to be recomputed.
    virtual void recalculate(bool reset) = 0;
    // Writes frames values (at most blockSize()) into the buffer from curve position position
    // on and answers the level a following block or release continues from.
    virtual double renderSegment(std::int32_t position, std::int32_t frames,
                                 double releaseStart) = 0;

protected:
    ADSR(std::int32_t blockSize, double sampleRate);

    // Segment lengths of at least the given frames for decay and release; steps follow them.
    void recalculateLengths(bool reset, std::int32_t minimumDecay, std::int32_t minimumRelease);

    struct FreeDeleter {
        void operator()(float* p) const noexcept { std::free(p); }
    };

    const EnvelopeCurves* curves_;
    double sampleRate_;
    double attackScale_ = 1.0;
    double decayScale_ = 1.0;
    double releaseScale_ = 1.0;
    double attackStep_ = 0.0;
    double decayStep_ = 0.0;
    double releaseStep_ = 0.0;
    double currentLevel_ = 0.0;
    float attackSeconds_ = 0.0f;
    float decaySeconds_ = 0.0f;
    float sustain_ = 1.0f;
    float releaseSeconds_ = 0.0f;
    float level_ = 1.0f;
    float attackSetting_ = -1.0f;
    float decaySetting_ = -1.0f;
    float releaseSetting_ = -1.0f;
    std::unique_ptr<float[], FreeDeleter> buffer_;
    std::int32_t capacity_ = 0;
    std::int32_t blockSize_;
    std::int32_t attackFrames_ = -1;
    std::int32_t decayFrames_ = -1;
    std::int32_t releaseFrames_ = -1;
    std::int32_t attackDecayFrames_ = 0;
    std::int32_t totalFrames_ = 0;
};

} // namespace Halvern
