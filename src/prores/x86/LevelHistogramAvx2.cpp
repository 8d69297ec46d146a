// The AVX2 twin of the slice coder's level histogram: sixteen magnitudes at a time are compared
// with every threshold, each lane counting its own matches; the lanes are summed at the end.

#include "prores/SliceWriter.h"

#include <immintrin.h>

void levelHistogramAvx2(int32_t histogram[8], const int16_t* folded, int32_t blockStride, int32_t blocks)
{
    __m256i thresholds[8], sums[8];
    for (int k = 0; k < 8; ++k) {
        thresholds[k] = _mm256_set1_epi16(int16_t(kProResHistogramThresholds[k]));
        sums[k] = _mm256_setzero_si256();
    }
    // The DC lane of a block's first sixteen values counts nowhere.
    const __m256i acLanes = _mm256_setr_epi16(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    // Magnitudes are at most 32767, so the signed compare holds, and a lane counts at most
    // 4 x 32 matches.
    for (int32_t b = 0; b < blocks; ++b) {
        const int16_t* block = folded + b * blockStride;
        for (int32_t i = 0; i < 64; i += 16) {
            __m256i level = _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + i)), 1);
            if (i == 0)
                level = _mm256_and_si256(level, acLanes);
            for (int k = 0; k < 8; ++k)
                sums[k] = _mm256_sub_epi16(sums[k], _mm256_cmpgt_epi16(level, thresholds[k]));
        }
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
