#include "video/x86/YcbcrMatrixSse41.h"

#include <immintrin.h>

namespace csc::sse41 {

namespace {

constexpr int8_t Z = -1; // a shuffle lane that comes out zero

// (c0 u + c1 v + 2^13) >> 14 for the four pairs of `uv`, as 32-bit lanes.
__m128i weigh(__m128i uv, int16_t c0, int16_t c1)
{
    const __m128i coefficients = _mm_set1_epi32(int32_t(uint16_t(c0)) | int32_t(uint32_t(uint16_t(c1)) << 16));
    return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(uv, coefficients), _mm_set1_epi32(1 << 13)), 14);
}

} // namespace

// Four pairs (16 bytes) a block: the chroma as signed 16-bit (Cb, Cr) lanes, multiplied and
// summed by pairs, so every sum is the scalar line's 32-bit one and rounds the same way.
int recodeUyvyBlocks(const UyvyRecoding& m, uint8_t* line, int32_t width)
{
    const __m128i chroma = _mm_setr_epi8(0, Z, 2, Z, 4, Z, 6, Z, 8, Z, 10, Z, 12, Z, 14, Z);
    const __m128i luma = _mm_setr_epi8(1, Z, 3, Z, 5, Z, 7, Z, 9, Z, 11, Z, 13, Z, 15, Z);
    const __m128i pairLuma = _mm_setr_epi8(0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7);
    const __m128i interleave = _mm_setr_epi8(0, 8, 4, 9, 1, 10, 5, 11, 2, 12, 6, 13, 3, 14, 7, 15);
    const __m128i neutral = _mm_set1_epi16(128);
    const __m128i low = _mm_set1_epi16(1), high = _mm_set1_epi16(254);
    const int blocks = width / 8;
    for (int b = 0; b < blocks; ++b) {
        auto* p = reinterpret_cast<__m128i*>(line + 16 * b);
        const __m128i bytes = _mm_loadu_si128(p);
        const __m128i uv = _mm_sub_epi16(_mm_shuffle_epi8(bytes, chroma), neutral);
        const __m128i shift = weigh(uv, m.a, m.b);
        const __m128i cb = weigh(uv, m.c, m.d), cr = weigh(uv, m.e, m.f);
        // Cb of the four pairs, then Cr; the luma term twice a pair, for both of its Y samples.
        const __m128i newChroma = _mm_add_epi16(_mm_packs_epi32(cb, cr), neutral);
        const __m128i newLuma = _mm_add_epi16(_mm_shuffle_epi8(bytes, luma),
                                              _mm_shuffle_epi8(_mm_packs_epi32(shift, shift), pairLuma));
        const __m128i packed = _mm_packus_epi16(_mm_min_epi16(_mm_max_epi16(newChroma, low), high),
                                                _mm_min_epi16(_mm_max_epi16(newLuma, low), high));
        _mm_storeu_si128(p, _mm_shuffle_epi8(packed, interleave));
    }
    return blocks * 8;
}

} // namespace csc::sse41
