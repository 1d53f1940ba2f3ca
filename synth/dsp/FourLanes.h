// Four single-precision lanes with aligned loads and stores: SSE registers where the processor
// has them, a plain array elsewhere. Both give the same results, lane by lane.
#pragma once

#include <algorithm>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Halvern {

// Portable lanes; the compiler may vectorise them or not.
struct PlainLanes {
    using Value = std::array<float, 4>;

    // p: 16-byte aligned, four floats.
    static Value load(const float* p) { return {p[0], p[1], p[2], p[3]}; }
    static void store(float* p, const Value& v) { std::copy(v.begin(), v.end(), p); }
    static Value splat(float x) { return {x, x, x, x}; }
    // p: 16-byte aligned, four doubles, rounded to single precision.
    static Value loadDoubles(const double* p) {
        return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                static_cast<float>(p[3])};
    }
    static void storeDoubles(double* p, const Value& v) { std::copy(v.begin(), v.end(), p); }

    static Value add(const Value& a, const Value& b) {
        return map(a, b, [](float x, float y) { return x + y; });
    }
    static Value sub(const Value& a, const Value& b) {
        return map(a, b, [](float x, float y) { return x - y; });
    }
    static Value mul(const Value& a, const Value& b) {
        return map(a, b, [](float x, float y) { return x * y; });
    }
    static Value div(const Value& a, const Value& b) {
        return map(a, b, [](float x, float y) { return x / y; });
    }
    static Value min(const Value& a, const Value& b) {
        return map(a, b, [](float x, float y) { return x < y ? x : y; });
    }
    static Value max(const Value& a, const Value& b) {
        return map(a, b, [](float x, float y) { return x > y ? x : y; });
    }

private:
    template <class Op> static Value map(const Value& a, const Value& b, Op op) {
        return {op(a[0], b[0]), op(a[1], b[1]), op(a[2], b[2]), op(a[3], b[3])};
    }
};

#ifdef __SSE2__
struct SseLanes {
    using Value = __m128;

    static Value load(const float* p) { return _mm_load_ps(p); }
    static void store(float* p, Value v) { _mm_store_ps(p, v); }
    static Value splat(float x) { return _mm_set1_ps(x); }
    static Value loadDoubles(const double* p) {
        return _mm_movelh_ps(_mm_cvtpd_ps(_mm_load_pd(p)), _mm_cvtpd_ps(_mm_load_pd(p + 2)));
    }
    static void storeDoubles(double* p, Value v) {
        _mm_store_pd(p, _mm_cvtps_pd(v));
        _mm_store_pd(p + 2, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
    }

    static Value add(Value a, Value b) { return _mm_add_ps(a, b); }
    static Value sub(Value a, Value b) { return _mm_sub_ps(a, b); }
    static Value mul(Value a, Value b) { return _mm_mul_ps(a, b); }
    static Value div(Value a, Value b) { return _mm_div_ps(a, b); }
    // Like PlainLanes: the second operand where the comparison fails.
    static Value min(Value a, Value b) { return _mm_min_ps(a, b); }
    static Value max(Value a, Value b) { return _mm_max_ps(a, b); }
};

using NativeLanes = SseLanes;
#else
using NativeLanes = PlainLanes;
#endif

} // namespace Halvern
