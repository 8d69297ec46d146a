#pragma once
// The body of the vector LUT lookups, included by one file per instruction set, which names its
// namespace in TSY_LUT_ISA first (internal linkage below, so the forms never mix). Axis
// positions, weights and corner indices are worked out for a block of pixels at once, one pixel
// a lane (eight with AVX2, four otherwise); then each pixel's three results are summed corner by
// corner in one 128-bit register, two pixels in one 256-bit register with AVX2.

#include "filter/LutLineLoops.h"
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
Floats fmax(Floats a, Floats b) { return _mm256_max_ps(a, b); }
Floats fmin(Floats a, Floats b) { return _mm256_min_ps(a, b); }
Ints atLeast(Floats a, Floats b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_GE_OQ)); }
Ints both(Ints a, Ints b) { return _mm256_and_si256(a, b); }
Ints select(Ints mask, Ints then, Ints otherwise) { return _mm256_blendv_epi8(otherwise, then, mask); }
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
Floats fmax(Floats a, Floats b) { return _mm_max_ps(a, b); }
Floats fmin(Floats a, Floats b) { return _mm_min_ps(a, b); }
Ints atLeast(Floats a, Floats b) { return _mm_castps_si128(_mm_cmpge_ps(a, b)); }
Ints both(Ints a, Ints b) { return _mm_and_si128(a, b); }
Ints select(Ints mask, Ints then, Ints otherwise) { return _mm_blendv_epi8(otherwise, then, mask); }
void storeInts(int32_t* p, Ints v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
void storeFloats(float* p, Floats v) { _mm_store_ps(p, v); }
#endif

// Where a block of codes falls on an axis: the lower grid point, the step to the upper one (in
// grid points of this axis times `stride`) and the fraction, as makeLutAxis has them.
struct AxisLanes {
    Ints lower, step;
    Floats fraction;
};

// The steps of a block are forced inline: passed between calls, their registers would go through
// memory.
#define TSY_LUT_STEP inline __attribute__((always_inline))

TSY_LUT_STEP AxisLanes axisLanes(Ints code, Floats scale, int32_t top, int32_t stride)
{
    const Floats x = fmul(toFloat(code), scale);
    const Ints lower = minimum(truncated(x), splat(top));
    const Ints upper = minimum(add(lower, splat(1)), splat(top));
    return {mul(lower, splat(stride)), mul(sub(upper, lower), splat(stride)), fsub(x, toFloat(lower))};
}

// The corners of a block (eight for trilinear, four for tetrahedral), corner by corner: the
// weights of its pixels, and where each pixel's point of that corner starts.
template <int Corners>
struct BlockCorners {
    static constexpr int kCorners = Corners;
    Floats weight[Corners];
    alignas(32) int32_t offset[Corners][kBlock];
};
using TrilinearCorners = BlockCorners<8>;
using TetrahedralCorners = BlockCorners<4>;

struct BlockAxes {
    AxisLanes r, g, b;
};

TSY_LUT_STEP BlockAxes blockAxes(const LutCodes& in, int32_t i, Floats scale, int32_t n)
{
    return {axisLanes(codesAt(in.red + i), scale, n - 1, 3), axisLanes(codesAt(in.green + i), scale, n - 1, 3 * n),
            axisLanes(codesAt(in.blue + i), scale, n - 1, 3 * n * n)};
}

TSY_LUT_STEP void blockCorners(const BlockAxes& a, TrilinearCorners& c)
{
    const Floats one = splat(1.0f);
    const Floats rw[2] = {fsub(one, a.r.fraction), a.r.fraction};
    const Floats gw[2] = {fsub(one, a.g.fraction), a.g.fraction};
    const Floats bw[2] = {fsub(one, a.b.fraction), a.b.fraction};
    const Ints base = add(add(a.r.lower, a.g.lower), a.b.lower);
    const Ints zero = splat(0);
    const Ints rs[2] = {zero, a.r.step}, gs[2] = {zero, a.g.step}, bs[2] = {zero, a.b.step};
    for (int k = 0; k < 8; ++k) {
        c.weight[k] = fmul(fmul(rw[k & 1], gw[(k >> 1) & 1]), bw[k >> 2]);
        storeInts(c.offset[k], add(base, add(rs[k & 1], add(gs[(k >> 1) & 1], bs[k >> 2]))));
    }
}

// The axes of the largest and the smallest fraction are chosen as the scalar lookup chooses them.
TSY_LUT_STEP void blockCorners(const BlockAxes& a, TetrahedralCorners& c)
{
    const Floats fr = a.r.fraction, fg = a.g.fraction, fb = a.b.fraction;
    const Ints hiStep =
        select(both(atLeast(fr, fg), atLeast(fr, fb)), a.r.step, select(atLeast(fg, fb), a.g.step, a.b.step));
    const Ints loStep =
        select(both(atLeast(fg, fr), atLeast(fb, fr)), a.r.step, select(atLeast(fb, fg), a.g.step, a.b.step));
    const Floats hi = fmax(fmax(fr, fg), fb), lo = fmin(fmin(fr, fg), fb);
    const Floats mid = fmax(fmin(fr, fg), fmin(fmax(fr, fg), fb));
    const Ints base = add(add(a.r.lower, a.g.lower), a.b.lower);
    const Ints top = add(base, add(a.r.step, add(a.g.step, a.b.step)));
    c.weight[0] = fsub(splat(1.0f), hi);
    c.weight[1] = fsub(hi, mid);
    c.weight[2] = fsub(mid, lo);
    c.weight[3] = lo;
    storeInts(c.offset[0], base);
    storeInts(c.offset[1], add(base, hiStep));
    storeInts(c.offset[2], sub(top, loStep));
    storeInts(c.offset[3], top);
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

template <class C>
void sumOne(const uint16_t* points, const C& c, int p, int32_t* out)
{
    alignas(32) float weight[C::kCorners][kBlock];
    for (int k = 0; k < C::kCorners; ++k)
        storeFloats(weight[k], c.weight[k]);
    __m128 value = _mm_mul_ps(_mm_set1_ps(weight[0][p]), pointAt(points, c.offset[0][p]));
    for (int k = 1; k < C::kCorners; ++k)
        value = _mm_add_ps(value, _mm_mul_ps(_mm_set1_ps(weight[k][p]), pointAt(points, c.offset[k][p])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), rounded(value));
}

#if defined(__AVX2__)
// The eight pixels of a block, two in each register; the four sums are taken corner by corner
// side by side, so that their additions overlap.
template <class C>
void sumBlock(const uint16_t* points, const C& c, int32_t* out)
{
    // The weights of pixels p and p + 1, each in one half.
    const __m256i pairs[4] = {_mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1), _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3),
                              _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5), _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7)};
    auto term = [&](int k, int p) {
        const __m256 w = _mm256_permutevar8x32_ps(c.weight[k], pairs[p / 2]);
        const __m128i bits = _mm_unpacklo_epi64(pointBits(points, c.offset[k][p]), pointBits(points, c.offset[k][p + 1]));
        return _mm256_mul_ps(w, _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(bits)));
    };
    __m256 value[4];
    for (int q = 0; q < 4; ++q)
        value[q] = term(0, 2 * q);
    for (int k = 1; k < C::kCorners; ++k)
        for (int q = 0; q < 4; ++q)
            value[q] = _mm256_add_ps(value[q], term(k, 2 * q));
    for (int q = 0; q < 4; ++q)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * q),
                            _mm256_cvttps_epi32(_mm256_add_ps(value[q], _mm256_set1_ps(0.5f))));
}
#else
// The four pixels of a block, their sums taken corner by corner side by side.
template <class C>
void sumBlock(const uint16_t* points, const C& c, int32_t* out)
{
    // The weight of each pixel in all four lanes.
    auto spread = [&](int k, __m128 (&w)[4]) {
        const __m128 all = c.weight[k];
        w[0] = _mm_shuffle_ps(all, all, 0x00);
        w[1] = _mm_shuffle_ps(all, all, 0x55);
        w[2] = _mm_shuffle_ps(all, all, 0xAA);
        w[3] = _mm_shuffle_ps(all, all, 0xFF);
    };
    __m128 value[4], w[4];
    spread(0, w);
    for (int p = 0; p < 4; ++p)
        value[p] = _mm_mul_ps(w[p], pointAt(points, c.offset[0][p]));
    for (int k = 1; k < C::kCorners; ++k) {
        spread(k, w);
        for (int p = 0; p < 4; ++p)
            value[p] = _mm_add_ps(value[p], _mm_mul_ps(w[p], pointAt(points, c.offset[k][p])));
    }
    for (int p = 0; p < 4; ++p)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * p), rounded(value[p]));
}
#endif

template <class C>
void interpolateWith(const LutPoints& points, const LutCodes& in, int32_t count, int32_t* out)
{
    const int32_t n = points.gridSize;
    const Floats scale = splat(static_cast<float>(n - 1) / static_cast<float>(points.codes - 1));
    C c;
    int32_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        blockCorners(blockAxes(in, i, scale, n), c);
        sumBlock(points.values, c, out + 4 * i);
    }
    if (i < count) {
        // The last pixels: codes copied into a whole block (code 0 for the lanes beyond).
        alignas(16) uint16_t rest[3][kBlock] = {};
        for (int32_t p = 0; p < count - i; ++p) {
            rest[0][p] = in.red[i + p];
            rest[1][p] = in.green[i + p];
            rest[2][p] = in.blue[i + p];
        }
        blockCorners(blockAxes({rest[0], rest[1], rest[2]}, 0, scale, n), c);
        for (int32_t p = 0; p < count - i; ++p)
            sumOne(points.values, c, p, out + 4 * (i + p));
    }
}

void interpolatePixels(const LutPoints& points, const LutCodes& in, int32_t count, int32_t* out)
{
    if (points.interpolation == LutInterpolation::Tetrahedral)
        interpolateWith<TetrahedralCorners>(points, in, count, out);
    else
        interpolateWith<TrilinearCorners>(points, in, count, out);
}

} // namespace

void lut::TSY_LUT_ISA::interpolate(const LutPoints& points, const LutCodes& in, int32_t count, int32_t* out)
{
    interpolatePixels(points, in, count, out);
}

LutLineLoops lut::TSY_LUT_ISA::lineLoops()
{
    return lineLoopsHere();
}
