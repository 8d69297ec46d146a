#pragma once
// The body of the vector 8-bit 4:2:2 matrix change (YcbcrMatrixSse41.h), included by one file per
// instruction set (internal linkage, so the forms never mix). A block is four pixel pairs (16
// bytes): the chroma as signed 16-bit (Cb, Cr) lanes, multiplied and summed by pairs, so every
// sum is the scalar line's 32-bit one and rounds the same way. Where AVX2 is built, two blocks go
// at once, one in each 128-bit lane, whose shuffles, multiply-adds and packs stay within their
// lane and so do to each block what the 128-bit code does; the last odd block goes alone.

#include "video/x86/YcbcrMatrixSse41.h"

#include <immintrin.h>

namespace {

using csc::sse41::UyvyRecoding;

constexpr int8_t Z = -1; // a shuffle lane that comes out zero

// The shuffles of a block: its chroma and luma bytes as 16-bit lanes, the luma term of each pair
// for both of its Y samples, and the packed Cb Cb Cb Cb Cr Cr Cr Cr Y x 8 back into Cb Y Cr Y.
const __m128i kChroma = _mm_setr_epi8(0, Z, 2, Z, 4, Z, 6, Z, 8, Z, 10, Z, 12, Z, 14, Z);
const __m128i kLuma = _mm_setr_epi8(1, Z, 3, Z, 5, Z, 7, Z, 9, Z, 11, Z, 13, Z, 15, Z);
const __m128i kPairLuma = _mm_setr_epi8(0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7);
const __m128i kInterleave = _mm_setr_epi8(0, 8, 4, 9, 1, 10, 5, 11, 2, 12, 6, 13, 3, 14, 7, 15);

int32_t coefficientPair(int16_t c0, int16_t c1)
{
    return int32_t(uint16_t(c0)) | int32_t(uint32_t(uint16_t(c1)) << 16);
}

// (c0 u + c1 v + 2^13) >> 14 for the four pairs of `uv`, as 32-bit lanes.
__m128i weigh(__m128i uv, int16_t c0, int16_t c1)
{
    return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(uv, _mm_set1_epi32(coefficientPair(c0, c1))),
                                        _mm_set1_epi32(1 << 13)),
                          14);
}

__m128i recodeBlock(const UyvyRecoding& m, __m128i bytes)
{
    const __m128i neutral = _mm_set1_epi16(128);
    const __m128i uv = _mm_sub_epi16(_mm_shuffle_epi8(bytes, kChroma), neutral);
    const __m128i shift = weigh(uv, m.a, m.b);
    const __m128i cb = weigh(uv, m.c, m.d), cr = weigh(uv, m.e, m.f);
    // Cb of the four pairs, then Cr; the luma term twice a pair, for both of its Y samples.
    const __m128i newChroma = _mm_add_epi16(_mm_packs_epi32(cb, cr), neutral);
    const __m128i newLuma =
        _mm_add_epi16(_mm_shuffle_epi8(bytes, kLuma), _mm_shuffle_epi8(_mm_packs_epi32(shift, shift), kPairLuma));
    const __m128i low = _mm_set1_epi16(1), high = _mm_set1_epi16(254);
    const __m128i packed = _mm_packus_epi16(_mm_min_epi16(_mm_max_epi16(newChroma, low), high),
                                            _mm_min_epi16(_mm_max_epi16(newLuma, low), high));
    return _mm_shuffle_epi8(packed, kInterleave);
}

#if defined(__AVX2__)
__m256i weigh(__m256i uv, int16_t c0, int16_t c1)
{
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(uv, _mm256_set1_epi32(coefficientPair(c0, c1))),
                                              _mm256_set1_epi32(1 << 13)),
                             14);
}

__m256i recodeBlocks(const UyvyRecoding& m, __m256i bytes)
{
    const auto inBothLanes = [](__m128i v) { return _mm256_broadcastsi128_si256(v); };
    const __m256i neutral = _mm256_set1_epi16(128);
    const __m256i uv = _mm256_sub_epi16(_mm256_shuffle_epi8(bytes, inBothLanes(kChroma)), neutral);
    const __m256i shift = weigh(uv, m.a, m.b);
    const __m256i cb = weigh(uv, m.c, m.d), cr = weigh(uv, m.e, m.f);
    const __m256i newChroma = _mm256_add_epi16(_mm256_packs_epi32(cb, cr), neutral);
    const __m256i newLuma = _mm256_add_epi16(_mm256_shuffle_epi8(bytes, inBothLanes(kLuma)),
                                             _mm256_shuffle_epi8(_mm256_packs_epi32(shift, shift), inBothLanes(kPairLuma)));
    const __m256i low = _mm256_set1_epi16(1), high = _mm256_set1_epi16(254);
    const __m256i packed = _mm256_packus_epi16(_mm256_min_epi16(_mm256_max_epi16(newChroma, low), high),
                                               _mm256_min_epi16(_mm256_max_epi16(newLuma, low), high));
    return _mm256_shuffle_epi8(packed, inBothLanes(kInterleave));
}
#endif

// Whole blocks from the start of the line; the pixels done.
int recodeUyvyBlockLine(const UyvyRecoding& m, uint8_t* line, int32_t width)
{
    const int blocks = width / 8;
    int b = 0;
#if defined(__AVX2__)
    for (; b + 2 <= blocks; b += 2) {
        auto* p = reinterpret_cast<__m256i*>(line + 16 * b);
        _mm256_storeu_si256(p, recodeBlocks(m, _mm256_loadu_si256(p)));
    }
#endif
    for (; b < blocks; ++b) {
        auto* p = reinterpret_cast<__m128i*>(line + 16 * b);
        _mm_storeu_si128(p, recodeBlock(m, _mm_loadu_si128(p)));
    }
    return blocks * 8;
}

} // namespace
