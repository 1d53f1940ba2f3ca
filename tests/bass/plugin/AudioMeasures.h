// Properties of rendered audio: pitch, level, where sound ends, whether it stays finite.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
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

// The frequency, in cycles per sample, of the partial nearest rough (cycles per sample) between
// first and last: the phase it advances from a Hann-windowed quarter of the span at its start to
// one at its end. A decaying note shifts both phases alike, so the decay does not bias the
// answer. rough must be within 2 / (3 × (last - first)) of the answer, which a period from
// periodInSamples is.
inline double partialFrequency(const std::vector<float>& signal, std::size_t first,
                               std::size_t last, double rough) {
    const double pi = std::acos(-1.0);
    const std::size_t window = (last - first) / 4;
    auto phaseAt = [&](std::size_t start) {
        std::complex<double> sum = 0.0;
        for (std::size_t n = 0; n < window; ++n) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * pi * n / window);
            sum += hann * signal[start + n] * std::polar(1.0, -2.0 * pi * rough * n);
        }
        return std::arg(sum);
    };
    const std::size_t later = last - window;
    const double span = static_cast<double>(later - first);
    const double expected = 2.0 * pi * rough * span;
    const double advance = phaseAt(later) - phaseAt(first);
    const double surplus = std::remainder(advance - expected, 2.0 * pi);
    return rough + surplus / (2.0 * pi * span);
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
