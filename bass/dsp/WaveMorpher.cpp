// Pair selection and the morphing render.
#include "bass/dsp/WaveMorpher.h"

#include <algorithm>
#include <utility>

// Each call overwrites steps_ and tableLength_, so the step count passed last applies to every
// pair, while the length must match the tables already held.
bool WaveMorpher::addTable(std::unique_ptr<float[]> table, std::int32_t length,
                           std::int32_t steps) {
    if (!table || length < 2 || steps < 2 || tableCount() >= kMaxTables ||
        (!tables_.empty() && length != tableLength_)) {
        return false;
    }
    tableLength_ = length;
    steps_ = steps;
    tables_.push_back(std::move(table));
    // Adding a table while a blend plays restarts travel at pair 0, step 0, moving forwards.
    if (tables_.size() >= 2) {
        selectPair(0, 0);
    }
    return true;
}

void WaveMorpher::selectPair(std::int32_t pair, std::int32_t step) noexcept {
    if (tableCount() < 2) {
        return;
    }
    if (pair < 0 || pair >= tableCount() - 1) {
        pair = 0;
    }
    // With steps 256 a step of 300 becomes 254, and a step of 128 gives weightB 128 / 256 = 0.5
    // and weightA 0.5.
    step = std::clamp(step, 0, steps_ - 2);
    pair_ = pair;
    step_ = step;
    const float share = static_cast<float>(step) / static_cast<float>(steps_);
    weightB_ = share;
    weightA_ = 1.0f - share;
    // Selecting a pair always sets travel forwards and restarts the read at the start of the
    // tables.
    setDirection(false);
    position_ = 0;
    remaining_ = tableLength_;
}

bool WaveMorpher::renderInto(float* out, std::int32_t frames) noexcept {
    if (tableCount() < 2 || out == nullptr) {
        return false;
    }
    std::int32_t done = 0;
    while (done < frames) {
        // A run never passes the end of the tables, so the weights change only between two passes
        // through the tables, and one call may span several steps.
        const std::int32_t run = std::min(frames - done, remaining_);
        const float* a = tables_[pair_].get() + position_;
        const float* b = tables_[pair_ + 1].get() + position_;
        const float weightA = weightA_;
        const float weightB = weightB_;
        for (std::int32_t k = 0; k < run; ++k) {
            out[done + k] = weightA * a[k] + weightB * b[k];
        }
        done += run;
        position_ += run;
        remaining_ -= run;
        if (remaining_ == 0) {
            moveOneStep();
        }
    }
    return true;
}

// At the end of a pair the blend is exactly the shared table, so the next pair (or the same
// pair travelled the other way) starts from there without a jump.
void WaveMorpher::moveOneStep() noexcept {
    position_ = 0;
    remaining_ = tableLength_;
    // The per-step weights only accumulate inside a pair; with steps 256, moving forwards, weightA
    // falls by 1/256 on each pass.
    weightA_ += weightStepA_;
    weightB_ += weightStepB_;
    if (++step_ < steps_) {
        return;
    }
    step_ = 0;
    // At either end of the list the pair stays and only the direction turns, so the blend travels
    // back over the same pair.
    const std::int32_t lastPair = tableCount() - 2;
    if (!backwards_) {
        if (pair_ < lastPair) {
            ++pair_;
        } else {
            setDirection(true);
        }
    } else if (pair_ > 0) {
        --pair_;
    } else {
        setDirection(false);
    }
    // The weights are set exactly rather than taken from the accumulated sums, so float rounding
    // does not carry into the next pair. Forwards, A = 1 is the old second table; backwards, B = 1
    // is the old first table.
    weightA_ = backwards_ ? 0.0f : 1.0f;
    weightB_ = 1.0f - weightA_;
}

void WaveMorpher::setDirection(bool backwards) noexcept {
    backwards_ = backwards;
    const float stepSize = 1.0f / static_cast<float>(steps_);
    weightStepA_ = backwards ? stepSize : -stepSize;
    weightStepB_ = -weightStepA_;
}
