#pragma once
// The bodies of the converter's vector stages (CscStages.h), included by one file per
// instruction set: internal linkage, so the forms never mix. The colour steps and the v210
// unpacking take eight pixels at a time in 256-bit registers where AVX2 is built, four in
// 128-bit ones otherwise; the other stages are the same 128-bit code at both levels. Each does
// whole blocks from the start of its range and returns the pixels done; the scalar stage
// finishes the rest and is the twin the tests compare with.

#include "video/x86/CscStages.h"
#include "video/x86/V210GroupSse41.h"
#include "video/x86/V210Unpack.h"

#include <immintrin.h>

namespace {

using namespace csc::sse41;

__m128i load16(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store16(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

#if defined(__AVX2__)
__m256i load256(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
void store256(uint16_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
#endif

// ---- unpackers ------------------------------------------------------------------------------

int unpackV210Stage(const uint8_t* line, int x0, int count, uint16_t* out)
{
    const uint8_t* p = line + x0 / 6 * 16;
    int done = 0;
#if defined(__AVX2__)
    for (; done + 24 <= count; done += 24, p += 64) {
        __m256i v[3];
        unpackV210Samples48(p, v);
        for (int k = 0; k < 3; ++k)
            store256(out + 2 * done + 16 * k, v[k]);
    }
#endif
    for (; done + 12 <= count; done += 12, p += 32) {
        __m128i v[3];
        unpackV210Samples24(p, v);
        for (int k = 0; k < 3; ++k)
            store16(out + 2 * done + 8 * k, v[k]);
    }
    return done;
}

int unpackUyvy8Stage(const uint8_t* line, int x0, int count, uint16_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    int done = 0;
    for (; done + 8 <= count; done += 8) {
        const __m128i v = load(line + 2 * (x0 + done));
        store16(out + 2 * done, _mm_unpacklo_epi8(zero, v));
        store16(out + 2 * done + 8, _mm_unpackhi_epi8(zero, v));
    }
    return done;
}

const __m128i& swap32()
{
    static const __m128i swap = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    return swap;
}

int unpackR210Stage(const uint8_t* line, int x0, int count, uint16_t* out)
{
    const __m128i field = _mm_set1_epi32(0x3FF);
    int done = 0;
    for (; done + 4 <= count; done += 4) {
        const __m128i v = _mm_shuffle_epi8(load(line + 4 * (x0 + done)), swap32());
        const __m128i r = _mm_and_si128(_mm_srli_epi32(v, 20), field);
        const __m128i g = _mm_and_si128(_mm_srli_epi32(v, 10), field);
        const __m128i b = _mm_and_si128(v, field);
        const __m128i ar = _mm_slli_epi32(r, 22);                                 // A 0, R aligned high
        const __m128i gb = _mm_or_si128(_mm_slli_epi32(g, 6), _mm_slli_epi32(b, 22)); // G, B aligned high
        store16(out + 4 * done, _mm_unpacklo_epi32(ar, gb));
        store16(out + 4 * done + 8, _mm_unpackhi_epi32(ar, gb));
    }
    return done;
}

// ---- packers --------------------------------------------------------------------------------

int packBgra8Stage(const uint16_t* in, uint8_t* line, int x0, int count)
{
    // The high bytes of B G R A of two pixels, in the low eight bytes.
    const __m128i bgra = _mm_setr_epi8(7, 5, 3, 1, 15, 13, 11, 9, Z, Z, Z, Z, Z, Z, Z, Z);
    int done = 0;
    for (; done + 4 <= count; done += 4) {
        const __m128i a = _mm_shuffle_epi8(load16(in + 4 * done), bgra);
        const __m128i b = _mm_shuffle_epi8(load16(in + 4 * done + 8), bgra);
        store(line + 4 * (x0 + done), _mm_unpacklo_epi64(a, b));
    }
    return done;
}

// Four pixels of A R G B into their 32-bit lanes: (A, R) and (G, B) halves.
void splitArgb(const uint16_t* in, __m128i& ar, __m128i& gb)
{
    const __m128 a = _mm_castsi128_ps(load16(in));
    const __m128 b = _mm_castsi128_ps(load16(in + 8));
    ar = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    gb = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

int packR210Stage(const uint16_t* in, uint8_t* line, int x0, int count)
{
    const __m128i field = _mm_set1_epi32(0x3FF);
    int done = 0;
    for (; done + 4 <= count; done += 4) {
        __m128i ar, gb;
        splitArgb(in + 4 * done, ar, gb);
        const __m128i r = _mm_srli_epi32(ar, 22);
        const __m128i g = _mm_and_si128(_mm_srli_epi32(gb, 6), field);
        const __m128i b = _mm_srli_epi32(gb, 22);
        const __m128i word = _mm_or_si128(_mm_slli_epi32(r, 20), _mm_or_si128(_mm_slli_epi32(g, 10), b));
        store(line + 4 * (x0 + done), _mm_shuffle_epi8(word, swap32()));
    }
    return done;
}

// Whole groups only; the scalar packer fills a last partial group with black.
int packV210Stage(const uint16_t* in, uint8_t* line, int x0, int count, uint32_t topBits)
{
    const __m128i top = _mm_set1_epi32(int32_t(topBits));
    uint8_t* p = line + x0 / 6 * 16;
    int done = 0;
    for (; done + 12 <= count; done += 12, p += 32) {
        const __m128i s0 = _mm_srli_epi16(load16(in + 2 * done), 6);
        const __m128i s1 = _mm_srli_epi16(load16(in + 2 * done + 8), 6);
        const __m128i s2 = _mm_srli_epi16(load16(in + 2 * done + 16), 6);
        packGroup(p, s0, s1);
        packGroup(p + 16, _mm_alignr_epi8(s2, s1, 8), _mm_srli_si128(s2, 8));
        if (topBits) {
            store(p, _mm_or_si128(load(p), top));
            store(p + 16, _mm_or_si128(load(p + 16), top));
        }
    }
    return done;
}

// ---- colour steps ---------------------------------------------------------------------------

// RGB to YCbCr, four pixels (two pairs) at a time; every product and sum is exact in 32 bits.
int rgbToYcbcrStage(const uint16_t* argb, uint16_t* ycbcr, int count, int bits, const CscCoefficients& c)
{
    const __m128i drop = _mm_cvtsi32_si128(16 - bits); // to `bits` on the way in, back up on the way out
    const int k = 1 << (bits - 8);
    // Weights of (A, R) and (G, B) in each pixel's four 16-bit lanes.
    const auto weights = [](const int16_t* w) { return _mm_setr_epi16(0, w[0], w[1], w[2], 0, w[0], w[1], w[2]); };
    const __m128i wy = weights(c.y);
    const __m128i wcb = weights(c.cb);
    const __m128i wcr = weights(c.cr);
    const __m128i half = _mm_set1_epi32(128);
    const __m128i low = _mm_set1_epi32(0xFFFF);
    int done = 0;
    for (; done + 4 <= count; done += 4) {
        const __m128i a = _mm_srl_epi16(load16(argb + 4 * done), drop);
        const __m128i b = _mm_srl_epi16(load16(argb + 4 * done + 8), drop);
        auto weighed = [&](__m128i w, int offset) {
            const __m128i sum = _mm_hadd_epi32(_mm_madd_epi16(a, w), _mm_madd_epi16(b, w));
            return _mm_add_epi32(_mm_srai_epi32(_mm_add_epi32(sum, half), 8), _mm_set1_epi32(offset * k));
        };
        const __m128i y = _mm_sll_epi32(weighed(wy, 16), drop);
        const __m128i cb = _mm_sll_epi32(weighed(wcb, 128), drop);
        const __m128i cr = _mm_sll_epi32(weighed(wcr, 128), drop);
        // Lanes 0 and 2 carry each pair's Cb, lanes 1 and 3 its Cr: both from the pair's first pixel.
        const __m128i chroma = _mm_blend_epi16(cb, _mm_shuffle_epi32(cr, _MM_SHUFFLE(2, 2, 0, 0)), 0xCC);
        store16(ycbcr + 2 * done, _mm_or_si128(_mm_and_si128(chroma, low), _mm_slli_epi32(y, 16)));
    }
    return done;
}

#if defined(__AVX2__)
using Lanes = __m256i;
constexpr int kLanes = 8;
Lanes loadPixels(const uint16_t* p) { return load256(p); }
Lanes splat(int v) { return _mm256_set1_epi32(v); }
Lanes shr(Lanes v, int n) { return _mm256_srli_epi32(v, n); }
Lanes shl(Lanes v, int n) { return _mm256_slli_epi32(v, n); }
Lanes sar(Lanes v, int n) { return _mm256_srai_epi32(v, n); }
Lanes andv(Lanes a, Lanes b) { return _mm256_and_si256(a, b); }
Lanes orv(Lanes a, Lanes b) { return _mm256_or_si256(a, b); }
Lanes add(Lanes a, Lanes b) { return _mm256_add_epi32(a, b); }
Lanes sub(Lanes a, Lanes b) { return _mm256_sub_epi32(a, b); }
Lanes mul(Lanes a, Lanes b) { return _mm256_mullo_epi32(a, b); }
Lanes clampTo(Lanes v, int top) { return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), splat(top)); }
Lanes evenLanes(Lanes v) { return _mm256_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 0, 0)); }
Lanes oddLanes(Lanes v) { return _mm256_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 1, 1)); }
__m256 toFloat(Lanes v) { return _mm256_cvtepi32_ps(v); }
Lanes truncated(__m256 v) { return _mm256_cvttps_epi32(v); }
__m256 fmul(__m256 a, float b) { return _mm256_mul_ps(a, _mm256_set1_ps(b)); }
__m256 fadd(__m256 a, __m256 b) { return _mm256_add_ps(a, b); }
// Two pixels' 64-bit outputs from 32-bit halves, in pixel order.
void storeHalves(uint16_t* out, Lanes lo, Lanes hi)
{
    const Lanes a = _mm256_unpacklo_epi32(lo, hi); // pixels 0 1 | 4 5
    const Lanes b = _mm256_unpackhi_epi32(lo, hi); // pixels 2 3 | 6 7
    store256(out, _mm256_permute2x128_si256(a, b, 0x20));
    store256(out + 16, _mm256_permute2x128_si256(a, b, 0x31));
}
#else
using Lanes = __m128i;
constexpr int kLanes = 4;
Lanes loadPixels(const uint16_t* p) { return load16(p); }
Lanes splat(int v) { return _mm_set1_epi32(v); }
Lanes shr(Lanes v, int n) { return _mm_srli_epi32(v, n); }
Lanes shl(Lanes v, int n) { return _mm_slli_epi32(v, n); }
Lanes sar(Lanes v, int n) { return _mm_srai_epi32(v, n); }
Lanes andv(Lanes a, Lanes b) { return _mm_and_si128(a, b); }
Lanes orv(Lanes a, Lanes b) { return _mm_or_si128(a, b); }
Lanes add(Lanes a, Lanes b) { return _mm_add_epi32(a, b); }
Lanes sub(Lanes a, Lanes b) { return _mm_sub_epi32(a, b); }
Lanes mul(Lanes a, Lanes b) { return _mm_mullo_epi32(a, b); }
Lanes clampTo(Lanes v, int top) { return _mm_min_epi32(_mm_max_epi32(v, _mm_setzero_si128()), splat(top)); }
Lanes evenLanes(Lanes v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 0, 0)); }
Lanes oddLanes(Lanes v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 1, 1)); }
__m128 toFloat(Lanes v) { return _mm_cvtepi32_ps(v); }
Lanes truncated(__m128 v) { return _mm_cvttps_epi32(v); }
__m128 fmul(__m128 a, float b) { return _mm_mul_ps(a, _mm_set1_ps(b)); }
__m128 fadd(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
void storeHalves(uint16_t* out, Lanes lo, Lanes hi)
{
    store16(out, _mm_unpacklo_epi32(lo, hi));
    store16(out + 8, _mm_unpackhi_epi32(lo, hi));
}
#endif

// Each 32-bit lane of a YCbCr line is one pixel: its chroma sample low, its luma high. A pixel's
// Cb is the chroma of its pair's even lane, its Cr that of the odd lane.
struct YcbcrLanes {
    Lanes y, cb, cr;
};

YcbcrLanes ycbcrLanes(const uint16_t* ycbcr)
{
    const Lanes v = loadPixels(ycbcr);
    const Lanes chroma = andv(v, splat(0xFFFF));
    return {shr(v, 16), evenLanes(chroma), oddLanes(chroma)};
}

// The 8-bit matrix in single precision: each product (and the sum for G) rounded as the scalar
// step rounds it, then truncated toward zero.
int ycbcrToRgbFloat8Stage(const uint16_t* ycbcr, uint16_t* argb, int count, const CscCoefficients& c)
{
    int done = 0;
    for (; done + kLanes <= count; done += kLanes) {
        const YcbcrLanes p = ycbcrLanes(ycbcr + 2 * done);
        const Lanes y = shr(p.y, 8);
        const auto u = toFloat(sub(shr(p.cb, 8), splat(128)));
        const auto v = toFloat(sub(shr(p.cr, 8), splat(128)));
        const Lanes b = clampTo(sub(y, truncated(fmul(u, -c.bu))), 255);
        const Lanes g = clampTo(sub(y, truncated(fadd(fmul(u, c.gu), fmul(v, c.gv)))), 255);
        const Lanes r = clampTo(sub(y, truncated(fmul(v, -c.rv))), 255);
        storeHalves(argb + 4 * done, orv(splat(0xFF00), shl(r, 24)), orv(shl(g, 8), shl(b, 24)));
    }
    return done;
}

// 16-bit samples, 14-bit fraction coefficients; arithmetic shifts as the scalar step.
int ycbcrToRgbFixed16Stage(const uint16_t* ycbcr, uint16_t* argb, int count, const CscCoefficients& k)
{
    int done = 0;
    for (; done + kLanes <= count; done += kLanes) {
        const YcbcrLanes p = ycbcrLanes(ycbcr + 2 * done);
        const Lanes c = sub(p.cb, splat(32768));
        const Lanes e = sub(p.cr, splat(32768));
        const Lanes r = clampTo(add(p.y, sar(mul(e, splat(k.rvFixed)), 14)), 65535);
        const Lanes g = clampTo(sub(p.y, sar(add(mul(c, splat(k.guFixed)), mul(e, splat(k.gvFixed))), 14)), 65535);
        const Lanes b = clampTo(add(p.y, sar(mul(c, splat(k.buFixed)), 14)), 65535);
        storeHalves(argb + 4 * done, shl(r, 16), orv(g, shl(b, 16)));
    }
    return done;
}

const CscStages kStages = {unpackV210Stage,  unpackUyvy8Stage, unpackR210Stage,      packBgra8Stage,
                           packR210Stage,    packV210Stage,    rgbToYcbcrStage,      ycbcrToRgbFloat8Stage,
                           ycbcrToRgbFixed16Stage};

} // namespace
