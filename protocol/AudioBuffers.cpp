#include "protocol/AudioBuffers.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace KytPlugin {
namespace {

void clearEach(float** channels, std::int32_t count, std::int32_t frames) noexcept {
    for (std::int32_t c = 0; c < count; ++c) {
        if (channels[c] != nullptr) {
            std::fill_n(channels[c], frames, 0.0f);
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Every render call clears all outputs, so at the small blocks of a live host an idle instance
// costs mostly this: wide stores inline, 64 frames to a step, beat a library call per channel
// there. The compiler must not turn them back into one.
[[gnu::target("avx"), gnu::optimize("no-tree-loop-distribute-patterns")]] void
clearWide(float** channels, std::int32_t count, std::int32_t frames) noexcept {
    constexpr std::int32_t kWidth = 8;
    constexpr std::int32_t kStep = 8 * kWidth;
    const __m256 zero = _mm256_setzero_ps();
    const std::int32_t stepped = frames / kStep * kStep;
    for (std::int32_t c = 0; c < count; ++c) {
        float* p = channels[c];
        if (p == nullptr) {
            continue;
        }
        // Host buffers need no alignment.
        for (float* const end = p + stepped; p != end; p += kStep) {
            _mm256_storeu_ps(p, zero);
            _mm256_storeu_ps(p + kWidth, zero);
            _mm256_storeu_ps(p + 2 * kWidth, zero);
            _mm256_storeu_ps(p + 3 * kWidth, zero);
            _mm256_storeu_ps(p + 4 * kWidth, zero);
            _mm256_storeu_ps(p + 5 * kWidth, zero);
            _mm256_storeu_ps(p + 6 * kWidth, zero);
            _mm256_storeu_ps(p + 7 * kWidth, zero);
        }
        if (stepped != frames) {
            std::fill_n(p, frames - stepped, 0.0f);
        }
    }
}

const bool kWideStores = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();
#endif

} // namespace

void clearChannels(float** channels, std::int32_t count, std::int32_t frames) noexcept {
    if (channels == nullptr || frames <= 0) {
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    if (kWideStores) {
        clearWide(channels, count, frames);
        return;
    }
#endif
    clearEach(channels, count, frames);
}

} // namespace KytPlugin
