// Properties of rendered audio: pitch, level, where sound ends, whether it stays finite.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The period in samples that best matches the signal between first and last, searched from
// shortest to longest lag: normalised autocorrelation, refined between neighbouring lags.
inline double periodInSamples(const std::vector<float>& signal, std::size_t first, std::size_t last,
                              std::int32_t shortest, std::int32_t longest) {
    auto correlation = [&](std::int32_t lag) {
        double product = 0.0;
        double energyA = 0.0;
        double energyB = 0.0;
        for (std::size_t i = first; i + lag < last; ++i) {
            product += double{signal[i]} * signal[i + lag];
            energyA += double{signal[i]} * signal[i];
            energyB += double{signal[i + lag]} * signal[i + lag];
        }
        return energyA > 0.0 && energyB > 0.0 ? product / std::sqrt(energyA * energyB) : 0.0;
    };
    std::int32_t best = shortest;
    double bestValue = -2.0;
    for (std::int32_t lag = shortest; lag <= longest; ++lag) {
        const double value = correlation(lag);
        if (value > bestValue) {
            bestValue = value;
            best = lag;
        }
    }
    const double before = correlation(best - 1);
    const double after = correlation(best + 1);
    const double curvature = before - 2.0 * bestValue + after;
    return curvature < 0.0 ? best + 0.5 * (before - after) / curvature : best;
}

inline double rms(const std::vector<float>& signal, std::size_t first, std::size_t last) {
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        sum += double{signal[i]} * signal[i];
    }
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

// The largest change from one sample to the next between first and last.
inline float largestStep(const std::vector<float>& signal, std::size_t first, std::size_t last) {
    float largest = 0.0f;
    for (std::size_t i = std::max<std::size_t>(first, 1); i < last; ++i) {
        largest = std::max(largest, std::fabs(signal[i] - signal[i - 1]));
    }
    return largest;
}

inline float peak(const std::vector<float>& signal) {
    float highest = 0.0f;
    for (const float x : signal) {
        highest = std::max(highest, std::fabs(x));
    }
    return highest;
}

// One past the last frame that is not exactly zero; 0 for silence.
inline std::size_t soundEnd(const std::vector<float>& signal) {
    for (std::size_t i = signal.size(); i > 0; --i) {
        if (signal[i - 1] != 0.0f) {
            return i;
        }
    }
    return 0;
}

inline bool allFinite(const std::vector<float>& signal) {
    return std::all_of(signal.begin(), signal.end(), [](float x) { return std::isfinite(x); });
}
