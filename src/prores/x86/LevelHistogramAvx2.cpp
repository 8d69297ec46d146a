// The AVX2 twin of the slice coder's level histogram: sixteen magnitudes at a time are compared
// with every threshold, each lane counting its own matches; the lanes are summed at the end.

#include "prores/SliceWriter.h"

#include <immintrin.h>

void levelHistogramAvx2(int32_t histogram[8], const int16_t* levels, int32_t count)
{
    __m256i thresholds[8], sums[8];
    for (int k = 0; k < 8; ++k) {
        thresholds[k] = _mm256_set1_epi16(int16_t(kProResHistogramThresholds[k]));
        sums[k] = _mm256_setzero_si256();
    }
    // Magnitudes are at most 32767, so the signed compare holds, and a lane counts at most
    // 63 x 32 / 16 matches. The zeros after the levels count nowhere.
    for (int32_t t = 0; t < count; t += 16) {
        const __m256i level = _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(levels + t)), 1);
        for (int k = 0; k < 8; ++k)
            sums[k] = _mm256_sub_epi16(sums[k], _mm256_cmpgt_epi16(level, thresholds[k]));
    }
    const __m256i ones = _mm256_set1_epi16(1);
    for (int k = 0; k < 8; ++k) {
        const __m256i pairs = _mm256_madd_epi16(sums[k], ones);
        __m128i s = _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
        s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2)));
        s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(2, 3, 0, 1)));
        histogram[k] = _mm_cvtsi128_si32(s);
    }
}
