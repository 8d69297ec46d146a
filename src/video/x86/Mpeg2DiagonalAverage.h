#pragma once
// The diagonal half-sample value of MPEG-2 prediction, (a + b + c + d + 2) >> 2, for sixteen
// bytes at once with SSE2 byte averages: the average of the two pair averages less the one that
// its second rounding adds when both pairs rounded up. Shared by the SSE4.1 and AVX2 kernels.

#include <emmintrin.h>

inline __m128i mpeg2DiagonalAverage(__m128i a, __m128i b, __m128i c, __m128i d)
{
    const __m128i ab = _mm_avg_epu8(a, b), cd = _mm_avg_epu8(c, d);
    const __m128i oddPairs = _mm_or_si128(_mm_xor_si128(a, b), _mm_xor_si128(c, d));
    const __m128i excess = _mm_and_si128(_mm_and_si128(oddPairs, _mm_xor_si128(ab, cd)), _mm_set1_epi8(1));
    return _mm_sub_epi8(_mm_avg_epu8(ab, cd), excess);
}
