#pragma once
// The body of the vector LUT lookup, included by one file per instruction set (internal
// linkage, so the forms never mix). Axis positions, weights and corner indices are worked out
// for a block of pixels at once, one pixel a lane (eight with AVX2, four otherwise); then each
// pixel's three results are summed corner by corner in one 128-bit register, two pixels in one
// 256-bit register with AVX2.

#include "filter/x86/LutInterpolation.h"

#include <immintrin.h>

namespace {

#if defined(__AVX2__)
constexpr int kBlock = 8;
using Ints = __m256i;
using Floats = __m256;
Ints codesAt(const uint16_t* p) { return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
Floats toFloat(Ints v) { return _mm256_cvtepi32_ps(v); }
Ints truncated(Floats v) { return _mm256_cvttps_epi32(v); }
Ints splat(int32_t v) { return _mm256_set1_epi32(v); }
Floats splat(float v) { return _mm256_set1_ps(v); }
Ints minimum(Ints a, Ints b) { return _mm256_min_epi32(a, b); }
Ints add(Ints a, Ints b) { return _mm256_add_epi32(a, b); }
Ints sub(Ints a, Ints b) { return _mm256_sub_epi32(a, b); }
Ints mul(Ints a, Ints b) { return _mm256_mullo_epi32(a, b); }
Floats fmul(Floats a, Floats b) { return _mm256_mul_ps(a, b); }
Floats fsub(Floats a, Floats b) { return _mm256_sub_ps(a, b); }
void storeInts(int32_t* p, Ints v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
void storeFloats(float* p, Floats v) { _mm256_store_ps(p, v); }
#else
constexpr int kBlock = 4;
using Ints = __m128i;
using Floats = __m128;
Ints codesAt(const uint16_t* p) { return _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
Floats toFloat(Ints v) { return _mm_cvtepi32_ps(v); }
Ints truncated(Floats v) { return _mm_cvttps_epi32(v); }
Ints splat(int32_t v) { return _mm_set1_epi32(v); }
Floats splat(float v) { return _mm_set1_ps(v); }
Ints minimum(Ints a, Ints b) { return _mm_min_epi32(a, b); }
Ints add(Ints a, Ints b) { return _mm_add_epi32(a, b); }
Ints sub(Ints a, Ints b) { return _mm_sub_epi32(a, b); }
Ints mul(Ints a, Ints b) { return _mm_mullo_epi32(a, b); }
Floats fmul(Floats a, Floats b) { return _mm_mul_ps(a, b); }
Floats fsub(Floats a, Floats b) { return _mm_sub_ps(a, b); }
void storeInts(int32_t* p, Ints v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
void storeFloats(float* p, Floats v) { _mm_store_ps(p, v); }
#endif

// Where a block of codes falls on an axis: the lower grid point, the step to the upper one (in
// grid points of this axis times `stride`) and the fraction, as makeLutAxis has them.
struct AxisLanes {
    Ints lower, step;
    Floats fraction;
};

AxisLanes axisLanes(Ints code, Floats scale, int32_t top, int32_t stride)
{
    const Floats x = fmul(toFloat(code), scale);
    const Ints lower = minimum(truncated(x), splat(top));
    const Ints upper = minimum(add(lower, splat(1)), splat(top));
    return {mul(lower, splat(stride)), mul(sub(upper, lower), splat(stride)), fsub(x, toFloat(lower))};
}

// The corners of a block: weight and first float of each corner's point, corner by corner.
struct BlockCorners {
    alignas(32) float weight[8][kBlock];
    alignas(32) int32_t offset[8][kBlock];
};

void blockCorners(const LutCodes& in, int32_t i, Floats scale, int32_t n, BlockCorners& c)
{
    const AxisLanes r = axisLanes(codesAt(in.red + i), scale, n - 1, 3);
    const AxisLanes g = axisLanes(codesAt(in.green + i), scale, n - 1, 3 * n);
    const AxisLanes b = axisLanes(codesAt(in.blue + i), scale, n - 1, 3 * n * n);
    const Floats one = splat(1.0f);
    const Floats rw[2] = {fsub(one, r.fraction), r.fraction};
    const Floats gw[2] = {fsub(one, g.fraction), g.fraction};
    const Floats bw[2] = {fsub(one, b.fraction), b.fraction};
    const Ints base = add(add(r.lower, g.lower), b.lower);
    const Ints zero = splat(0);
    const Ints rs[2] = {zero, r.step}, gs[2] = {zero, g.step}, bs[2] = {zero, b.step};
    for (int k = 0; k < 8; ++k) {
        storeFloats(c.weight[k], fmul(fmul(rw[k & 1], gw[(k >> 1) & 1]), bw[k >> 2]));
        storeInts(c.offset[k], add(base, add(rs[k & 1], add(gs[(k >> 1) & 1], bs[k >> 2]))));
    }
}

__m128i rounded(__m128 v) { return _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f))); }

// Pixel p of a block.
__m128i pointBits(const uint16_t* points, int32_t offset)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points + offset));
}

// A point's values as floats (exact).
__m128 pointAt(const uint16_t* points, int32_t offset)
{
    return _mm_cvtepi32_ps(_mm_cvtepu16_epi32(pointBits(points, offset)));
}

void sumOne(const uint16_t* points, const BlockCorners& c, int p, int32_t* out)
{
    __m128 value = _mm_mul_ps(_mm_set1_ps(c.weight[0][p]), pointAt(points, c.offset[0][p]));
    for (int k = 1; k < 8; ++k)
        value = _mm_add_ps(value, _mm_mul_ps(_mm_set1_ps(c.weight[k][p]), pointAt(points, c.offset[k][p])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), rounded(value));
}

#if defined(__AVX2__)
// The eight pixels of a block, two in each register; the four sums are taken corner by corner
// side by side, so that their additions overlap.
void sumBlock(const uint16_t* points, const BlockCorners& c, int32_t* out)
{
    auto term = [&](int k, int p) {
        const __m256 w = _mm256_setr_m128(_mm_broadcast_ss(&c.weight[k][p]), _mm_broadcast_ss(&c.weight[k][p + 1]));
        const __m128i bits = _mm_unpacklo_epi64(pointBits(points, c.offset[k][p]), pointBits(points, c.offset[k][p + 1]));
        return _mm256_mul_ps(w, _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(bits)));
    };
    __m256 value[4];
    for (int q = 0; q < 4; ++q)
        value[q] = term(0, 2 * q);
    for (int k = 1; k < 8; ++k)
        for (int q = 0; q < 4; ++q)
            value[q] = _mm256_add_ps(value[q], term(k, 2 * q));
    for (int q = 0; q < 4; ++q)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * q),
                            _mm256_cvttps_epi32(_mm256_add_ps(value[q], _mm256_set1_ps(0.5f))));
}
#else
// The four pixels of a block, their sums taken corner by corner side by side.
void sumBlock(const uint16_t* points, const BlockCorners& c, int32_t* out)
{
    __m128 value[4];
    for (int p = 0; p < 4; ++p)
        value[p] = _mm_mul_ps(_mm_set1_ps(c.weight[0][p]), pointAt(points, c.offset[0][p]));
    for (int k = 1; k < 8; ++k)
        for (int p = 0; p < 4; ++p)
            value[p] = _mm_add_ps(value[p], _mm_mul_ps(_mm_set1_ps(c.weight[k][p]), pointAt(points, c.offset[k][p])));
    for (int p = 0; p < 4; ++p)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * p), rounded(value[p]));
}
#endif

void interpolatePixels(const uint16_t* points, int32_t n, int32_t codes, const LutCodes& in, int32_t count, int32_t* out)
{
    const Floats scale = splat(static_cast<float>(n - 1) / static_cast<float>(codes - 1));
    BlockCorners c;
    int32_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        blockCorners(in, i, scale, n, c);
        sumBlock(points, c, out + 4 * i);
    }
    if (i < count) {
        // The last pixels: codes copied into a whole block (code 0 for the lanes beyond).
        alignas(16) uint16_t rest[3][kBlock] = {};
        for (int32_t p = 0; p < count - i; ++p) {
            rest[0][p] = in.red[i + p];
            rest[1][p] = in.green[i + p];
            rest[2][p] = in.blue[i + p];
        }
        blockCorners({rest[0], rest[1], rest[2]}, 0, scale, n, c);
        for (int32_t p = 0; p < count - i; ++p)
            sumOne(points, c, p, out + 4 * (i + p));
    }
}

} // namespace
