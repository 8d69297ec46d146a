#pragma once
// Line loads and stores of the AVX2 kernels and the addition of transformed rows to the picture,
// shared by the files built for AVX2 (and only by them: the functions need its instructions).

#include <cstdint>
#include <immintrin.h>

namespace mpeg2::avx2 {

// Eight bytes of each of two lines, in the two halves of a 128-bit register.
inline __m128i loadTwo(const uint8_t* p, int stride)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)));
}

inline void storeTwo(uint8_t* p, int stride, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + stride), _mm_unpackhi_epi64(v, v));
}

// Rows of samples added to the prediction in the picture, or taken alone for an intra block: rows 2p
// and 2p + 1 in the halves of rowPairs[p]. Saturating 16-bit sums packed with unsigned
// saturation clamp to 0..255 exactly as the scalar sum does for every 16-bit IDCT output.
inline void addRowPairs(const __m256i* rowPairs, uint8_t* dst, int stride, bool intra)
{
    for (int p = 0; p < 4; ++p, dst += 2 * stride) {
        __m256i base = _mm256_setzero_si256();
        if (!intra)
            base = _mm256_cvtepu8_epi16(loadTwo(dst, stride));
        const __m256i sum = _mm256_adds_epi16(rowPairs[p], base);
        storeTwo(dst, stride, _mm_packus_epi16(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1)));
    }
}

} // namespace mpeg2::avx2
