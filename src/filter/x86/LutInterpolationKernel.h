#pragma once
// The body of the vector LUT lookup, included by one file per instruction set (internal
// linkage, so the forms never mix). With AVX2 two pixels share each 256-bit register, one in
// each half; otherwise one pixel fills a 128-bit register.

#include "filter/x86/LutInterpolation.h"

#include <immintrin.h>

namespace {

struct PixelCorners {
    alignas(16) float weight[8];
    int32_t index[8]; // in grid points
};

void cornersOf(const LutAxisStep* axis, int32_t n, const uint16_t* rgb, PixelCorners& c)
{
    const LutAxisStep& r = axis[rgb[0]];
    const LutAxisStep& g = axis[rgb[1]];
    const LutAxisStep& b = axis[rgb[2]];
    const int32_t gs[2] = {g.lower * n, g.upper * n};
    const int32_t bs[2] = {b.lower * n * n, b.upper * n * n};
    for (int k = 0; k < 8; ++k)
        c.index[k] = (k & 1 ? r.upper : r.lower) + gs[(k >> 1) & 1] + bs[k >> 2];
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 fr = _mm_set1_ps(r.fraction), fg = _mm_set1_ps(g.fraction), fb = _mm_set1_ps(b.fraction);
    const __m128 rw = _mm_blend_ps(_mm_sub_ps(one, fr), fr, 0b1010);
    const __m128 gw = _mm_blend_ps(_mm_sub_ps(one, fg), fg, 0b1100);
    const __m128 rg = _mm_mul_ps(rw, gw);
    _mm_store_ps(c.weight, _mm_mul_ps(rg, _mm_sub_ps(one, fb)));
    _mm_store_ps(c.weight + 4, _mm_mul_ps(rg, fb));
}

__m128i rounded(__m128 v) { return _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f))); }

void interpolateOne(const float* points, const PixelCorners& c, int32_t* out)
{
    __m128 value = _mm_mul_ps(_mm_set1_ps(c.weight[0]), _mm_loadu_ps(points + 4 * c.index[0]));
    for (int k = 1; k < 8; ++k)
        value = _mm_add_ps(value, _mm_mul_ps(_mm_set1_ps(c.weight[k]), _mm_loadu_ps(points + 4 * c.index[k])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), rounded(value));
}

void interpolatePixels(const float* points, const LutAxisStep* axis, int32_t n, const uint16_t* rgb, int32_t count,
                       int32_t* out)
{
    int32_t i = 0;
#if defined(__AVX2__)
    for (; i + 2 <= count; i += 2) {
        PixelCorners a, b;
        cornersOf(axis, n, rgb + 3 * i, a);
        cornersOf(axis, n, rgb + 3 * i + 3, b);
        auto term = [&](int k) {
            const __m256 w = _mm256_setr_m128(_mm_set1_ps(a.weight[k]), _mm_set1_ps(b.weight[k]));
            const __m256 p = _mm256_loadu2_m128(points + 4 * b.index[k], points + 4 * a.index[k]);
            return _mm256_mul_ps(w, p);
        };
        __m256 value = term(0);
        for (int k = 1; k < 8; ++k)
            value = _mm256_add_ps(value, term(k));
        const __m256i result = _mm256_cvttps_epi32(_mm256_add_ps(value, _mm256_set1_ps(0.5f)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), result);
    }
#endif
    for (; i < count; ++i) {
        PixelCorners c;
        cornersOf(axis, n, rgb + 3 * i, c);
        interpolateOne(points, c, out + 4 * i);
    }
}

} // namespace
