#include "filter/x86/CanvasBlendSse41.h"

#include "video/x86/V210GroupSse41.h"

#include <algorithm>
#include <cstring>
#include <immintrin.h>

namespace canvas::sse41 {

namespace {

using csc::sse41::load;
using csc::sse41::store;

// Canvas pixel k of a group covers its samples 4k to 4k + 3: Cb, Y, Cr, Y. The pixels' bytes
// are Cr, Cb, Y, T, so each sample lane takes one byte of its pixel, zero-extended.
struct BlendLanes {
    __m128i valueLo = bytes(1, 2, 0, 2, 5, 6, 4, 6);
    __m128i valueHi = bytes(9, 10, 8, 10, -1, -1, -1, -1);
    __m128i transparencyLo = bytes(3, 3, 3, 3, 7, 7, 7, 7);
    __m128i transparencyHi = bytes(11, 11, 11, 11, -1, -1, -1, -1);
    __m128i blackLo = _mm_setr_epi16(512, 64, 512, 64, 512, 64, 512, 64);
    __m128i blackHi = _mm_setr_epi16(512, 64, 512, 64, 0, 0, 0, 0);
    // The words of the group a drawn pixel rewrites (bit k: pixel k drawn): word 0 holds samples
    // of pixel 0, word 1 of pixels 0 and 1, word 2 of pixels 1 and 2, word 3 of pixel 2.
    __m128i rewritten[8];

    BlendLanes()
    {
        for (int drawn = 0; drawn < 8; ++drawn) {
            const bool p0 = drawn & 1, p1 = drawn & 2, p2 = drawn & 4;
            const auto top = [](bool on) { return on ? int32_t(0xC0000000u) : 0; };
            rewritten[drawn] = _mm_setr_epi32(top(p0), top(p0 || p1), top(p1 || p2), top(p2));
        }
    }

    static __m128i bytes(int a, int b, int c, int d, int e, int f, int g, int h)
    {
        alignas(16) signed char m[16];
        const int l[8] = {a, b, c, d, e, f, g, h};
        for (int i = 0; i < 8; ++i) {
            m[2 * i] = static_cast<signed char>(l[i] < 0 ? csc::sse41::Z : l[i]);
            m[2 * i + 1] = csc::sse41::Z;
        }
        return _mm_load_si128(reinterpret_cast<const __m128i*>(m));
    }
};

const BlendLanes& blendLanes()
{
    static const BlendLanes lanes;
    return lanes;
}

// 4 x canvas + floor(T x (sample - black) / 256), clamped to 10 bits; the samples of fully
// transparent pixels (T 255) are kept. The product is taken as (2 d) x (128 T) >> 16, exact in
// 16-bit lanes.
__m128i blendSamples(__m128i samples, __m128i value, __m128i transparency, __m128i black)
{
    const __m128i difference = _mm_sub_epi16(samples, black);
    const __m128i scaled =
        _mm_mulhi_epi16(_mm_add_epi16(difference, difference), _mm_slli_epi16(transparency, 7));
    const __m128i blended = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(_mm_slli_epi16(value, 2), scaled),
                                                        _mm_setzero_si128()),
                                          _mm_set1_epi16(1023));
    const __m128i kept = _mm_cmpeq_epi16(transparency, _mm_set1_epi16(255));
    return _mm_blendv_epi8(blended, samples, kept);
}

// The three canvas pixels of a group spread over its twelve samples.
struct GroupCanvas {
    __m128i valueLo, valueHi, transparencyLo, transparencyHi, rewritten;
};

GroupCanvas spreadPixels(__m128i pixels, int drawn)
{
    const BlendLanes& l = blendLanes();
    return {_mm_shuffle_epi8(pixels, l.valueLo), _mm_shuffle_epi8(pixels, l.valueHi),
            _mm_shuffle_epi8(pixels, l.transparencyLo), _mm_shuffle_epi8(pixels, l.transparencyHi),
            l.rewritten[drawn]};
}

void blendGroup(uint8_t* p, const GroupCanvas& canvas)
{
    const BlendLanes& l = blendLanes();
    __m128i lo, hi;
    csc::sse41::unpackGroup(p, lo, hi);
    lo = blendSamples(lo, canvas.valueLo, canvas.transparencyLo, l.blackLo);
    hi = blendSamples(hi, canvas.valueHi, canvas.transparencyHi, l.blackHi);
    const __m128i topBits = _mm_and_si128(load(p), _mm_set1_epi32(int32_t(0xC0000000u)));
    csc::sse41::packGroup(p, lo, hi);
    store(p, _mm_or_si128(load(p), _mm_or_si128(topBits, canvas.rewritten)));
}

// Bit k set when pixel k is drawn (its transparency below 255).
int drawnPixels(__m128i pixels)
{
    const __m128i opaqueEnough = _mm_cmplt_epi32(_mm_srli_epi32(pixels, 24), _mm_set1_epi32(255));
    return _mm_movemask_ps(_mm_castsi128_ps(opaqueEnough)) & 7;
}

// The two frame rows under one canvas row: columns left to right - 1 of the rectangle.
void blendRows(uint8_t* row0, uint8_t* row1, const uint8_t* canvasRow, int32_t left, int32_t right)
{
    for (int32_t first = left - left % 3; first < right; first += 3) {
        __m128i pixels;
        if (first >= left && first + 3 < right) {
            // The fourth pixel read lies inside the rectangle too, so inside the canvas.
            pixels = load(canvasRow + size_t(first - left) * 4);
        } else {
            // Columns outside the rectangle count as fully transparent.
            uint32_t words[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
            for (int32_t c = std::max(first, left); c < std::min(first + 3, right); ++c)
                std::memcpy(&words[c - first], canvasRow + size_t(c - left) * 4, 4);
            pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
        }
        const int drawn = drawnPixels(pixels);
        if (!drawn)
            continue;
        const GroupCanvas canvas = spreadPixels(pixels, drawn);
        const size_t offset = size_t(first / 3) * 16;
        blendGroup(row0 + offset, canvas);
        blendGroup(row1 + offset, canvas);
    }
}

} // namespace

void blendCanvasYUV10(uint8_t* frame, const CanvasBlend& blend)
{
    for (int32_t r = blend.rect.top; r < blend.rect.bottom; ++r) {
        const uint8_t* canvasRow = blend.canvas + size_t(r - blend.rect.top) * blend.canvasPitch;
        uint8_t* row0 = frame + size_t(2 * r) * blend.framePitch;
        blendRows(row0, row0 + blend.framePitch, canvasRow, blend.rect.left, blend.rect.right);
    }
}

} // namespace canvas::sse41
