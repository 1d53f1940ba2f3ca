// Spectra for the oscillator tests: the harmonics of one table cycle, and what a listener hears
// in a short stretch of output: its fundamental, its harmonics and everything else (aliasing,
// clicks).
#pragma once

#include "synth/dsp/OscillatorTables.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace Halvern {

// In place, radix 2; x.size() a power of two.
inline void fft(std::vector<std::complex<double>>& x) {
    const std::size_t size = x.size();
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    for (std::size_t length = 2; length <= size; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / length);
        for (std::size_t start = 0; start < size; start += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = x[start + k];
                const std::complex<double> odd = x[start + k + length / 2] * w;
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}

// Amplitude of harmonics 0..2048 of one cycle (a sine of amplitude a reads a; the mean reads
// twice itself).
inline std::vector<double> harmonicAmplitudes(const float* table) {
    const std::size_t size = kWavetableLength;
    std::vector<std::complex<double>> x(table, table + size);
    fft(x);
    std::vector<double> amplitudes(size / 2 + 1);
    for (std::size_t n = 0; n < amplitudes.size(); ++n) {
        amplitudes[n] = 2.0 * std::abs(x[n]) / size;
    }
    return amplitudes;
}

inline double decibels(double powerRatio) {
    return 10.0 * std::log10(std::max(powerRatio, 1e-30));
}

// One windowed stretch of a periodic sound whose pitch may drift a little within it.
struct StretchSpectrum {
    double fundamental = 0.0;          // hertz
    double fundamentalPower = 0.0;     // in the fundamental's peak
    double nonHarmonicPower = 0.0;     // outside every harmonic's peak, above the mean's
    std::vector<double> harmonicPower; // harmonic n at [n - 1], up to half the rate

    // dB relative to the fundamental.
    [[nodiscard]] double nonHarmonicLevel() const {
        return decibels(nonHarmonicPower / fundamentalPower);
    }
    [[nodiscard]] double harmonicLevel(std::size_t n) const {
        return decibels(harmonicPower[n - 1] / fundamentalPower);
    }
};

struct StretchOptions {
    double drift = 0.015; // the relative pitch change a stretch may hold
    double highest = 0.0; // hertz the fundamental is at most; 0 for half the rate
    double ceiling = 0.0; // hertz up to which non-harmonic power counts; 0 for half the rate
};

// x[begin, begin + length) through a 4-term Blackman-Harris window (sidelobes at -92 dB); length
// a power of two. The fundamental is the strongest peak; each harmonic's peak spans the window's
// main lobe plus the drift. A harmonic at half the rate counts as one, whichever side its peak
// leans to.
inline StretchSpectrum analyseStretch(const std::vector<float>& x, std::size_t begin,
                                      std::size_t length, double rate,
                                      const StretchOptions& options = {}) {
    std::vector<std::complex<double>> bins(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = 2.0 * std::numbers::pi * static_cast<double>(i) / length;
        const double w =
            0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        bins[i] = w * x[begin + i];
    }
    fft(bins);
    const std::size_t half = length / 2;
    std::vector<double> power(half + 1);
    for (std::size_t k = 0; k <= half; ++k) {
        power[k] = std::norm(bins[k]);
    }
    // The main lobe is 4 bins wide either side; the mean's lobe is left out.
    constexpr double kLobe = 5.0;
    const auto firstBin = static_cast<std::size_t>(kLobe) + 1;
    const auto binOf = [&](double hertz) {
        return hertz > 0.0 ? std::min(half - 1, static_cast<std::size_t>(hertz / rate * length))
                           : half - 1;
    };
    const std::size_t lastBin = binOf(options.highest);
    const auto strongest = static_cast<std::size_t>(
        std::max_element(power.begin() + firstBin, power.begin() + lastBin + 1) - power.begin());
    StretchSpectrum s;
    if (!(power[strongest] > 0.0)) {
        return s; // silence
    }
    const double a = std::log(power[strongest - 1] + 1e-300);
    const double b = std::log(power[strongest]);
    const double c = std::log(power[strongest + 1] + 1e-300);
    const double peakBin =
        static_cast<double>(strongest) + std::clamp(0.5 * (a - c) / (a - 2 * b + c), -0.5, 0.5);

    const double binHertz = rate / length;
    s.fundamental = peakBin * binHertz;
    std::vector<bool> harmonic(half + 1, false);
    for (std::size_t n = 1; n * peakBin < half + kLobe; ++n) {
        const double centre = n * peakBin;
        const double width = kLobe + options.drift * centre;
        double sum = 0.0;
        const auto from = static_cast<std::size_t>(std::max(0.0, std::ceil(centre - width)));
        const auto to = std::min(half, static_cast<std::size_t>(centre + width));
        for (std::size_t k = from; k <= to; ++k) {
            sum += power[k];
            harmonic[k] = true;
        }
        s.harmonicPower.push_back(sum);
    }
    s.fundamentalPower = s.harmonicPower.front();
    const std::size_t topBin = options.ceiling > 0.0 ? binOf(options.ceiling) : half;
    for (std::size_t k = firstBin; k <= topBin; ++k) {
        if (!harmonic[k]) {
            s.nonHarmonicPower += power[k];
        }
    }
    return s;
}

} // namespace Halvern
